// Plays a map with the autoplay players through the headless runner, several runners at
// once; each writes its one result line into a file of its own, read when it ends.
#include "MapPlays.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// Each pair of player and seed becomes a queued job, and playMap keeps a limited number of runner
// processes going until the queue is empty. As a runner exits, its output file is parsed into a
// MapPlay and stored by player and seed, so the results do not depend on which runner finishes
// first. The PlayerFigures methods then reduce those plays to rates and means, which json and
// figuresTable present. All bookkeeping stays in the calling thread, so nothing here needs a lock.
extern char** environ;

namespace nvtool {

namespace fs = std::filesystem;

namespace {

// One runner in flight: which play it is, and the folder holding its data and its output.
struct Job {
    // Index into reportPlayers() and, equally, into the figures playMap builds.
    size_t player = 0;
    unsigned seed = 0;
    // Empty while the job waits; playMap creates the folder just before the launch.
    fs::path folder;
};

fs::path scratchFolder() {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and the same string then
    // holds the created folder's name.
    std::string pattern = (fs::temp_directory_path() / "nv-map-report-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Starts the runner for one play, its output into the job's folder. 0 when it cannot start.
pid_t startPlay(const PlayRequest& r, const std::string& player, const Job& job) {
    const std::string out = (job.folder / "out.txt").string();
    const std::string err = (job.folder / "err.txt").string();
    std::vector<std::string> args = {r.runner,     "--headless",
                                     "--map",      r.map,
                                     "--level",    std::to_string(r.level),
                                     "--autoplay", "1",
                                     "--player",   player,
                                     "--seed",     std::to_string(job.seed),
                                     "--data-dir", (job.folder / "data").string()};
    // These pointers refer to the strings in args, so args must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets end of file on stdin. Its stdout and stderr go to separate files, so
    // diagnostics never mix with the lines readPlay parses.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns its error number directly and does not search PATH for the program. A
    // runner that starts and then fails still yields a pid; the absent result line reveals it
    // later.
    int rc = posix_spawn(&pid, r.runner.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

std::string fileText(const fs::path& p) {
    // A file that cannot be opened reads as empty text, which readPlay and lastLine both handle.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The play's result from the runner's level line; false when there is none.
bool readPlay(const Job& job, MapPlay* play) {
    std::istringstream lines(fileText(job.folder / "out.txt"));
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON comes back as a discarded value and
        // is skipped, as is the block line, which has no "won".
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("won")) continue;
        play->seed = job.seed;
        play->won = j.value("won", false);
        play->tries = j.value("tries", 0);
        play->frames = j.value("frames", 0);
        return true;
    }
    return false;
}

// The last line the runner wrote on stderr: why it gave no result.
std::string lastLine(const fs::path& p) {
    std::istringstream lines(fileText(p));
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    return last.empty() ? "no output" : last;
}

}  // namespace

const std::vector<std::string>& reportPlayers() {
    // Built once and kept for the whole run, so callers may hold the reference.
    static const std::vector<std::string> players = {"person", "careful", "rush"};
    return players;
}

double PlayerFigures::firstTryRate() const {
    int first = 0;
    // A win on a later try does not count: three first-try wins in five plays give 0.6.
    for (const MapPlay& p : plays) first += p.won && p.tries == 1;
    return plays.empty() ? 0.0 : double(first) / double(plays.size());
}

double PlayerFigures::meanTries() const {
    double tries = 0;
    // Lost plays add their tries too, so a high mean can come from losses as well as late wins.
    for (const MapPlay& p : plays) tries += p.tries;
    return plays.empty() ? 0.0 : tries / double(plays.size());
}

int PlayerFigures::losses() const {
    int lost = 0;
    for (const MapPlay& p : plays) lost += !p.won;
    return lost;
}

double PlayerFigures::seconds() const {
    double frames = 0;
    for (const MapPlay& p : plays) frames += p.frames;
    // At 60 frames a second, 9000 frames over five plays are 150 seconds, a mean of 30.
    return plays.empty() ? 0.0 : frames / 60.0 / double(plays.size());
}

nlohmann::ordered_json PlayerFigures::json(bool withPlays) const {
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const MapPlay& p : plays)
        runs.push_back(
            {{"seed", p.seed}, {"won", p.won}, {"tries", p.tries}, {"frames", p.frames}});
    // Rates and means to two places, as the autoplay's own block lines give them.
    auto round2 = [](double v) { return double(std::llround(v * 100.0)) / 100.0; };
    // For example, two first-try wins in three plays scale to 66.67, round to 67 and print as
    // 0.67.
    nlohmann::ordered_json out = {{"firstTryRate", round2(firstTryRate())},
                                  {"meanTries", round2(meanTries())},
                                  {"losses", losses()},
                                  {"seconds", round2(seconds())}};
    if (withPlays) out["plays"] = runs;
    return out;
}

std::optional<std::vector<PlayerFigures>> playMap(const PlayRequest& request, std::string* error) {
    const std::vector<std::string>& players = reportPlayers();
    std::vector<PlayerFigures> figures(players.size());
    std::deque<Job> waiting;
    for (size_t p = 0; p < players.size(); ++p) {
        figures[p].player = players[p];
        // Sized up front so that a result can be written to its slot in any order.
        figures[p].plays.resize(size_t(request.seeds));
        for (int s = 1; s <= request.seeds; ++s) waiting.push_back({p, unsigned(s), {}});
    }
    std::map<pid_t, Job> running;
    bool failed = false;
    while (!waiting.empty() || !running.empty()) {
        // A job count below one still runs one at a time. After a failure nothing new starts, but
        // the runners already going are waited for.
        while (!failed && !waiting.empty() && int(running.size()) < std::max(1, request.jobs)) {
            Job job = waiting.front();
            waiting.pop_front();
            job.folder = scratchFolder();
            pid_t pid = job.folder.empty() ? 0 : startPlay(request, players[job.player], job);
            if (pid == 0) {
                *error = "cannot start the runner " + request.runner;
                failed = true;
                break;
            }
            running[pid] = job;
        }
        // Reached when a start failed with no other runner going: there is no child left to wait
        // for.
        if (running.empty()) break;
        int status = 0;
        // Whichever child ends first frees a place. Its exit status does not decide the outcome,
        // since runAutoplay returns 1 for a level that was merely lost; the result line does.
        pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        Job job = it->second;
        running.erase(it);
        MapPlay play;
        // readPlay comes first so that it runs even after a failure, while the check on failed
        // keeps the first error message.
        if (!readPlay(job, &play) && !failed) {
            *error = players[job.player] + " on seed " + std::to_string(job.seed) +
                     ": the runner gave no result (" + lastLine(job.folder / "err.txt") + ")";
            failed = true;
        }
        // Seeds start at 1 and slots at 0. A play without a result leaves default values here, but
        // then the whole call returns nullopt.
        figures[job.player].plays[job.seed - 1] = play;
        // Removal waits until the output and error text have been read; the error code keeps a
        // failed cleanup from throwing.
        std::error_code ec;
        fs::remove_all(job.folder, ec);
    }
    if (failed) return std::nullopt;
    return figures;
}

std::string findRunner(const std::string& given, std::string* error) {
    std::error_code ec;
    fs::path runner = given;
    if (runner.empty()) {
        // Two steps up from the tool's own path: build/tools/nightvane-tool leads to
        // build/runners/nightvane.
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        runner = self.parent_path().parent_path() / "runners" / "nightvane";
    }
    // Both tests are needed, because a directory can also pass the execute check.
    if (!fs::is_regular_file(runner, ec) || access(runner.c_str(), X_OK) != 0) {
        *error = "no runner at " + runner.string() + " (build nightvane_runner, or give --runner)";
        return {};
    }
    return runner.string();
}

std::string figuresTable(const std::vector<PlayerFigures>& figures) {
    std::string out = "player    first-try  mean tries  lost (5 tries)  seconds a level\n";
    char line[160];
    for (const PlayerFigures& f : figures) {
        // snprintf cuts a row that would overrun the buffer, so a long player name cannot write
        // past it.
        std::snprintf(line, sizeof line, "%-9s %9.2f  %10.2f  %7d of %-4zu  %15.1f\n",
                      f.player.c_str(), f.firstTryRate(), f.meanTries(), f.losses(), f.plays.size(),
                      f.seconds());
        out += line;
    }
    return out;
}

}  // namespace nvtool
