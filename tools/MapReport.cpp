// nightvane-tool map-report FILE.tmx [--seeds N] [--level N] [--json] [--runner FILE]
// [--jobs N]: how hard a map is. It runs the map checker first (a map that fails it is not
// played, exit 1), then each autoplay player plays the map with the rules of level N (1
// by default) once per C-library seed 1..N (5 by default), and prints one table: per player
// the first-try rate, the mean tries, the plays lost within five tries and the time a play
// of the level takes. --json prints the same as one JSON object.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MapPlays.h"
#include "ToolCommand.h"
#include "mapcheck/MapChecker.h"

namespace {

constexpr const char* kUsage =
    "map-report FILE.tmx [--seeds N] [--level N] [--json] [--runner FILE] [--jobs N]";

bool parseInt(const std::string& s, long lo, long hi, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = int(v);
    return true;
}

struct ReportArgs {
    nvtool::PlayRequest play;
    std::string runner;
    bool json = false;
};

bool parseArgs(const std::vector<std::string>& args, ReportArgs* out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--json") {
            out->json = true;
        } else if (a == "--seeds" && hasValue) {
            ok = parseInt(args[++i], 1, 1000, &out->play.seeds);
        } else if (a == "--level" && hasValue) {
            ok = parseInt(args[++i], 1, 500, &out->play.level);
        } else if (a == "--jobs" && hasValue) {
            ok = parseInt(args[++i], 1, 64, &out->play.jobs);
        } else if (a == "--runner" && hasValue) {
            out->runner = args[++i];
        } else if (out->play.map.empty() && !a.empty() && a[0] != '-') {
            out->play.map = a;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "map-report: bad argument '%s'\nusage: nightvane-tool %s\n",
                         a.c_str(), kUsage);
            return false;
        }
    }
    if (out->play.map.empty()) {
        std::fprintf(stderr, "usage: nightvane-tool %s\n", kUsage);
        return false;
    }
    return true;
}

int runMapReport(const std::vector<std::string>& args) {
    ReportArgs r;
    if (!parseArgs(args, &r)) return 2;
    nlohmann::ordered_json out = {
        {"map", r.play.map}, {"level", r.play.level}, {"seeds", r.play.seeds}};
    std::vector<std::string> problems = checkMapFile(r.play.map);
    out["check"] = problems;
    if (!problems.empty()) {
        if (r.json)
            std::printf("%s\n", out.dump().c_str());
        else
            for (const std::string& line : problems) std::printf("%s\n", line.c_str());
        return 1;
    }
    std::string error;
    r.play.runner = nvtool::findRunner(r.runner, &error);
    std::optional<std::vector<nvtool::PlayerFigures>> figures;
    if (!r.play.runner.empty()) figures = nvtool::playMap(r.play, &error);
    if (!figures) {
        std::fprintf(stderr, "map-report: %s\n", error.c_str());
        return 1;
    }
    if (r.json) {
        nlohmann::ordered_json players = nlohmann::ordered_json::object();
        for (const nvtool::PlayerFigures& f : *figures) players[f.player] = f.json();
        out["players"] = players;
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("%s: map-check finds no problem; played as level %d on seeds 1-%d\n%s",
                    r.play.map.c_str(), r.play.level, r.play.seeds,
                    nvtool::figuresTable(*figures).c_str());
    }
    return 0;
}

}  // namespace

NV_TOOL_COMMAND(map_report, "map-report", kUsage, runMapReport);
