// nightvane-tool mapgen: writes the generated level maps "map_%d.tmx" into a folder.
//   mapgen --out DIR [--levels A-B] [--seed N] [--draws FILE] [--harder N] [--extras]
//          [--tileset] [--report]
// --draws names the table of which generator draw each level ships (MapGenDraws.h);
// --harder N makes the levels the table does not list N steps harder than their curve.
// --report prints one JSON line per level with its difficulty model: the aimed and the
// measured exposure of the ways in to the guards (thousandths; the mean over the guards and
// the guard most watched) and the guard count.
// --extras also writes the reward maps and the tutorial map, --tileset the "tiles.tsx" the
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

int runMapGen(const std::vector<std::string>& args) {
    std::string out;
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
    for (int level = from; level <= to; ++level) {
        mapgen::Draw draw = mapgen::drawOf(draws, level);
        if (!draws.count(level)) draw.harder = static_cast<int>(harder);
        mapgen::MapPlan plan =
            mapgen::generateLevel(level, useed + static_cast<uint64_t>(draw.offset), draw.harder);
        if (report) {
            std::vector<int> perGuard;
            int exposure = mapgen::approachExposure(plan, &perGuard);
            int worst = 0;
            for (int e : perGuard) worst = std::max(worst, e);
            std::printf(
                "{\"level\": %d, \"guards\": %zu, \"aim\": %d, \"exposure\": %d, "
                "\"worstGuard\": %d}\n",
                level, plan.guards.size(), mapgen::levelShape(level, draw.harder).exposure,
                exposure, worst);
        }
        ok = emit(dir / ("map_" + std::to_string(level) + ".tmx"), plan) && ok;
    }
    if (extras) {
        for (int i = 1; i <= 3; ++i)
            ok = emit(dir / ("map_reward_" + std::to_string(i) + ".tmx"),
                      mapgen::generateRewardMap(i, useed)) &&
                 ok;
        ok = emit(dir / "map_teach.tmx", mapgen::tutorialMap()) && ok;
    }
    if (tileset) ok = writeFile(dir / "tiles.tsx", mapgen::writeTileset()) && ok;
    return ok ? 0 : 1;
}

}  // namespace

NV_TOOL_COMMAND(mapgen, "mapgen",
                "mapgen --out DIR [--levels A-B] [--seed N] [--draws FILE] [--harder N] [--extras] "
                "[--tileset] [--report]",
                runMapGen);
