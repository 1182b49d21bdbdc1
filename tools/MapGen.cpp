// nightvane-tool mapgen: writes the generated level maps "map_%d.tmx" into a folder.
//   mapgen --out DIR [--levels A-B] [--seed N] [--draws FILE] [--harder N] [--extras]
//          [--tileset] [--report [--seeds N] [--runner FILE] [--jobs N]]
// --draws names the table of which generator draw each level ships (MapGenDraws.h);
// --harder N makes the levels the table does not list N steps harder than their curve.
// --report prints one JSON line per level with its difficulty model: the aimed and the
// measured exposure of the ways in to the guards (thousandths; the mean over the guards and
// the guard most watched) and the guard count; and, as map-report gives them for one map,
// the autoplay players' figures on the map just written (first-try rate, mean tries, plays
// lost within five tries, seconds a play takes) over the C-library seeds 1..N (5 by
// default; --seeds 0 leaves the plays out). Reward levels play the reward maps, never
// their generated map_N.tmx, so their lines carry no plays. The plays need the maps'
// tileset in DIR (--tileset).
// --extras also writes the reward maps and the tutorial map, --tileset the tilesets the
// maps reference. Every map is checked before it is written: a generated map that the hero
// could not play is a generator fault and stops the run.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MapPlays.h"
#include "ToolCommand.h"
#include "mapgen/MapGenCheck.h"
#include "mapgen/MapGenDraws.h"
#include "mapgen/MapGenLayout.h"
#include "mapgen/MapGenSight.h"
#include "mapgen/MapGenTmx.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLevel = 100000;

bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseRange(const std::string& s, int& from, int& to) {
    size_t dash = s.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!parseInt(s, 1, kMaxLevel, a)) return false;
        b = a;
    } else if (!parseInt(s.substr(0, dash), 1, kMaxLevel, a) ||
               !parseInt(s.substr(dash + 1), 1, kMaxLevel, b) || b < a) {
        return false;
    }
    from = static_cast<int>(a);
    to = static_cast<int>(b);
    return true;
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool emit(const fs::path& path, const mapgen::MapPlan& plan) {
    std::string fault = mapgen::planFault(plan);
    if (!fault.empty()) {
        std::fprintf(stderr, "mapgen: %s: %s\n", path.string().c_str(), fault.c_str());
        return false;
    }
    return writeFile(path, mapgen::writeTmx(plan));
}

// Reads the draw table named by --draws; false (after one line on stderr) when it is missing
// or damaged.
bool readDraws(const std::string& path, mapgen::DrawTable& table) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (fs::is_regular_file(path, ec) && in) text << in.rdbuf();
    if (!fs::is_regular_file(path, ec) || !in || in.bad()) {
        std::fprintf(stderr, "mapgen: cannot read the draw table %s\n", path.c_str());
        return false;
    }
    std::string error;
    std::optional<mapgen::DrawTable> parsed = mapgen::parseDraws(text.str(), &error);
    if (!parsed) {
        std::fprintf(stderr, "mapgen: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    table = std::move(*parsed);
    return true;
}

// The players' figures on one written map, by player; nullopt after a line on stderr.
std::optional<nlohmann::ordered_json> playersOf(nvtool::PlayRequest request, const fs::path& map,
                                                int level) {
    request.map = map.string();
    request.level = level;
    std::string error;
    std::optional<std::vector<nvtool::PlayerFigures>> figures = nvtool::playMap(request, &error);
    if (!figures) {
        std::fprintf(stderr, "mapgen: %s: %s\n", request.map.c_str(), error.c_str());
        return std::nullopt;
    }
    nlohmann::ordered_json players = nlohmann::ordered_json::object();
    for (const nvtool::PlayerFigures& f : *figures) players[f.player] = f.json(false);
    return players;
}

// One --report line: the difficulty model of the plan, then the plays of its written map.
bool reportLevel(const mapgen::MapPlan& plan, int level, int harder,
                 const nvtool::PlayRequest& plays, const fs::path& file) {
    std::vector<int> perGuard;
    int exposure = mapgen::approachExposure(plan, &perGuard);
    int worst = 0;
    for (int e : perGuard) worst = std::max(worst, e);
    nlohmann::ordered_json line = {{"level", level},
                                   {"guards", plan.guards.size()},
                                   {"aim", mapgen::levelShape(level, harder).exposure},
                                   {"exposure", exposure},
                                   {"worstGuard", worst}};
    const bool rewardLevel = level % 10 == 0;
    if (plays.seeds > 0 && !rewardLevel) {
        std::optional<nlohmann::ordered_json> players = playersOf(plays, file, level);
        if (!players) return false;
        line["players"] = *players;
    }
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    return true;
}

// What --report needs to play the maps: a runner and the tileset beside them. False after a
// line on stderr.
bool preparePlays(nvtool::PlayRequest* request, const std::string& runner, const fs::path& dir,
                  bool tileset) {
    if (request->seeds == 0) return true;
    std::error_code ec;
    if (!tileset && !fs::is_regular_file(dir / "tiles.tsx", ec)) {
        std::fprintf(stderr,
                     "mapgen: --report plays the maps, which need their tileset in %s: add "
                     "--tileset (or --seeds 0 for the model alone)\n",
                     dir.string().c_str());
        return false;
    }
    std::string error;
    request->runner = nvtool::findRunner(runner, &error);
    if (request->runner.empty()) std::fprintf(stderr, "mapgen: %s\n", error.c_str());
    return !request->runner.empty();
}

int runMapGen(const std::vector<std::string>& args) {
    std::string out, runner;
    nvtool::PlayRequest plays;
    mapgen::DrawTable draws;
    int from = 1, to = 500;
    long long seed = 1, harder = 0;
    bool extras = false, tileset = false, report = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--levels" && hasValue) {
            if (!parseRange(args[++i], from, to)) {
                std::fprintf(stderr, "mapgen: --levels wants A-B with 1 <= A <= B <= %d\n",
                             kMaxLevel);
                return 2;
            }
        } else if (a == "--seed" && hasValue) {
            if (!parseInt(args[++i], 0, 0x7FFFFFFFFFFFFFFFll, seed)) {
                std::fprintf(stderr, "mapgen: --seed wants a non-negative integer\n");
                return 2;
            }
        } else if (a == "--harder" && hasValue) {
            if (!parseInt(args[++i], 0, mapgen::kMaxHarder, harder)) {
                std::fprintf(stderr, "mapgen: --harder wants 0..%d\n", mapgen::kMaxHarder);
                return 2;
            }
        } else if (a == "--draws" && hasValue) {
            if (!readDraws(args[++i], draws)) return 2;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--seeds" && hasValue) {
            long long n = 0;
            if (!parseInt(args[++i], 0, 1000, n)) {
                std::fprintf(stderr, "mapgen: --seeds wants 0..1000\n");
                return 2;
            }
            plays.seeds = static_cast<int>(n);
        } else if (a == "--jobs" && hasValue) {
            long long n = 0;
            if (!parseInt(args[++i], 1, 64, n)) {
                std::fprintf(stderr, "mapgen: --jobs wants 1..64\n");
                return 2;
            }
            plays.jobs = static_cast<int>(n);
        } else if (a == "--runner" && hasValue) {
            runner = args[++i];
        } else if (a == "--extras") {
            extras = true;
        } else if (a == "--tileset") {
            tileset = true;
        } else {
            std::fprintf(stderr, "mapgen: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: nightvane-tool mapgen --out DIR [--levels A-B] [--seed N]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "mapgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    const fs::path dir(out);
    const auto useed = static_cast<uint64_t>(seed);
    bool ok = true;
    // The tileset first: the report plays each map as soon as it is written.
    for (int set = 0; tileset && set <= mapgen::kChapterSets; ++set)
        ok = writeFile(dir / mapgen::tilesetFile(set), mapgen::writeTileset(set)) && ok;
    if (report && !preparePlays(&plays, runner, dir, tileset)) return 2;
    for (int level = from; level <= to; ++level) {
        mapgen::Draw draw = mapgen::drawOf(draws, level);
        if (!draws.count(level)) draw.harder = static_cast<int>(harder);
        mapgen::MapPlan plan =
            mapgen::generateLevel(level, useed + static_cast<uint64_t>(draw.offset), draw.harder);
        const fs::path file = dir / ("map_" + std::to_string(level) + ".tmx");
        ok = emit(file, plan) && ok;
        if (report) ok = reportLevel(plan, level, draw.harder, plays, file) && ok;
    }
    if (extras) {
        for (int i = 1; i <= 3; ++i)
            ok = emit(dir / ("map_reward_" + std::to_string(i) + ".tmx"),
                      mapgen::generateRewardMap(i, useed)) &&
                 ok;
        ok = emit(dir / "map_teach.tmx", mapgen::tutorialMap()) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

NV_TOOL_COMMAND(mapgen, "mapgen",
                "mapgen --out DIR [--levels A-B] [--seed N] [--draws FILE] [--harder N] [--extras] "
                "[--tileset] [--report [--seeds N] [--runner FILE] [--jobs N]]",
                runMapGen);
