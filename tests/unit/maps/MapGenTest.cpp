// mapgen: same seed, same bytes; every level map playable; difficulty rising in waves.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "MapToolRun.h"
#include "engine/content/TmxMap.h"
#include "level/LevelMap.h"
#include "mapgen/MapGenCheck.h"
#include "mapgen/MapGenDraws.h"
#include "mapgen/MapGenLayout.h"
#include "mapgen/MapGenTmx.h"

using namespace maptest;

namespace {

constexpr int kLevels = 500;

std::string mapName(int level) {
    return "map_" + std::to_string(level) + ".tmx";
}

std::string levelTmx(int level, uint64_t seed) {
    return mapgen::writeTmx(mapgen::generateLevel(level, seed));
}

const fs::path& drawTablePath() {
    static const fs::path path = fs::path(NV_SOURCE_DIR) / "content/maps/draws.txt";
    return path;
}

// The table of which draw each shipped level takes.
const mapgen::DrawTable& shippedDraws() {
    static const mapgen::DrawTable table = [] {
        std::string error;
        auto t = mapgen::parseDraws(readFile(drawTablePath()), &error);
        EXPECT_TRUE(t.has_value()) << error;
        return t.value_or(mapgen::DrawTable{});
    }();
    return table;
}

std::string shippedTmx(int level) {
    mapgen::Draw d = mapgen::drawOf(shippedDraws(), level);
    return mapgen::writeTmx(mapgen::generateLevel(level, 1 + d.offset, d.harder));
}

// The shipped levels (seed 1 and the draw table) generated once, in memory, for the tests
// that only read them.
const std::vector<std::string>& shippedLevels() {
    static const std::vector<std::string> maps = [] {
        std::vector<std::string> m(kLevels + 1);
        for (int level = 1; level <= kLevels; ++level) m[level] = shippedTmx(level);
        return m;
    }();
    return maps;
}

struct LevelFacts {
    int width = 0, height = 0;
    int spawnRow = 0, spawnCol = 0;
    int doorRow = 0, doorCol = 0;
    std::vector<std::array<int, 3>> guards;  // row, col, rotation
    int patrolling = 0;  // guards facing a straight free line of 4 cells or more
};

// Free cells straight ahead of a guard, in the direction its "rotation" gives.
int lineAhead(const CollisionGrid& grid, const std::array<int, 3>& g) {
    const int step[5][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    int n = 0;
    for (int r = g[0] + step[g[2]][0], c = g[1] + step[g[2]][1];
         r >= 0 && c >= 0 && r < int(grid.size()) && c < int(grid[r].size()) && grid[r][c] == 0;
         r += step[g[2]][0], c += step[g[2]][1])
        ++n;
    return n;
}

LevelFacts readFacts(int level) {
    std::string error;
    // The maps name the tileset "tiles.tsx" that is written next to them.
    auto tileset = [](const std::string& path) -> std::optional<std::string> {
        if (fs::path(path).filename() != "tiles.tsx") return std::nullopt;
        return mapgen::writeTileset();
    };
    auto map = nv::TmxMap::parse(shippedLevels()[level], mapName(level), &error, tileset);
    EXPECT_TRUE(map.has_value()) << error;
    LevelFacts f;
    if (!map) return f;
    LevelMap read = readLevelMap(*map);
    f.width = read.geometry.curTiledRowMax;
    f.height = read.geometry.curTiledColMax;
    const nv::ValueMap& player = read.groups[kGroupPlayer].at(0);
    f.spawnRow = player.at("x").asInt() / 80;
    f.spawnCol = player.at("y").asInt() / 80;
    const nv::ValueMap& door = read.groups[kGroupDoors].at(0);
    f.doorRow = door.at("x").asInt() / 80;
    f.doorCol = door.at("y").asInt() / 80;
    for (const nv::ValueMap& g : read.groups[kGroupEnemys])
        f.guards.push_back(
            {g.at("x").asInt() / 80, g.at("y").asInt() / 80, g.at("rotation").asInt()});
    for (const auto& g : f.guards)
        f.patrolling += g[2] >= 1 && g[2] <= 4 && lineAhead(read.grid, g) >= 4;
    return f;
}

TEST(MapGen, SameSeedWritesByteIdenticalMaps) {
    int differing = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string& first = shippedLevels()[level];
        ASSERT_FALSE(first.empty()) << mapName(level);
        ASSERT_EQ(first, shippedTmx(level)) << mapName(level);
        differing += first != levelTmx(level, 1 + mapgen::drawOf(shippedDraws(), level).offset + 1);
    }
    EXPECT_GT(differing, kLevels * 9 / 10) << "another seed should give other maps";
}

TEST(MapGen, ALevelIsTheSameWhicheverRangeWritesIt) {
    fs::path part = scratch("part");
    ASSERT_EQ(tool("mapgen --out " + quote(part.string()) + " --levels 37-39 --draws " +
                   quote(drawTablePath().string()))
                  .exitCode,
              0);
    EXPECT_EQ(readFile(part / mapName(38)), shippedTmx(38));  // one level, not all 500
    EXPECT_FALSE(fs::exists(part / mapName(36)));
    EXPECT_FALSE(fs::exists(part / mapName(40)));
}

TEST(MapGen, RejectsBadArguments) {
    for (const char* args :
         {"--levels 1-500", "--out /tmp/x --levels 9-3", "--out /tmp/x --levels 0-3",
          "--out /tmp/x --seed -1", "--out /tmp/x --levels", "--out /tmp/x --bogus",
          "--out /tmp/x --harder 9"})
        EXPECT_EQ(tool(std::string("mapgen ") + args).exitCode, 2) << args;
}

// A level listed in the draw table ships the map of seed + draw, made harder when the table
// says so; a missing or damaged table stops mapgen with one line naming the file and the
// fault.
TEST(MapGen, DrawTableChoosesTheSeedOfEachListedLevel) {
    fs::path dir = scratch("draws");
    fs::path table = dir / "draws.txt";
    { std::ofstream(table) << "# level draw\n\n38 3   # a comment\n"; }
    ASSERT_EQ(tool("mapgen --out " + quote(dir.string()) + " --levels 37-38 --seed 5 --draws " +
                   quote(table.string()))
                  .exitCode,
              0);
    EXPECT_EQ(readFile(dir / mapName(37)), levelTmx(37, 5));
    EXPECT_EQ(readFile(dir / mapName(38)), levelTmx(38, 8));

    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"38 3\n39\n", "line 2: wants LEVEL DRAW or LEVEL DRAW HARDER"},
        {"38 3 1 1\n", "line 1: wants LEVEL DRAW or LEVEL DRAW HARDER"},
        {"x 3\n", "line 1: level is not 1..100000"},
        {"0 3\n", "line 1: level is not 1..100000"},
        {"38 -1\n", "line 1: draw is not 0..1000"},
        {"38 2x\n", "line 1: draw is not 0..1000"},
        {"38 1 9\n", "line 1: harder is not 0..8"},
        {"38 1 99999999999999999999\n", "line 1: harder is not 0..8"},
        {"\n38 1\n38 2\n", "line 3: level 38 listed twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(mapgen::parseDraws(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.fault) << c.text;
    }
    { std::ofstream(table) << cases[0].text; }
    RunResult bad =
        tool("mapgen --out " + quote(dir.string()) + " --draws " + quote(table.string()));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find(table.string() + ": line 2:"), std::string::npos) << bad.out;
    RunResult missing =
        tool("mapgen --out " + quote(dir.string()) + " --draws " + quote((dir / "none").string()));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("cannot read the draw table"), std::string::npos) << missing.out;
}

TEST(MapGen, EveryLevelMapPassesMapCheck) {
    fs::path dir = scratch("full");
    ASSERT_EQ(tool("mapgen --out " + quote(dir.string()) + " --seed 1 --tileset --draws " +
                   quote(drawTablePath().string()))
                  .exitCode,
              0);
    std::string files;
    for (int level = 1; level <= kLevels; ++level) {
        ASSERT_EQ(readFile(dir / mapName(level)), shippedLevels()[level]) << mapName(level);
        files += " " + quote((dir / mapName(level)).string());
    }
    RunResult r = tool("map-check" + files);
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// The generator's own check refuses a plan the hero could not play, before it is written.
TEST(MapGen, SelfCheckNamesTheFaultOfABrokenPlan) {
    const mapgen::MapPlan good = mapgen::generateLevel(7, 1);
    ASSERT_EQ(mapgen::planFault(good), "");
    struct Case {
        const char* fault;
        void (*breakIt)(mapgen::MapPlan&);
    } cases[] = {
        {"the spawn cell or the cell above it is blocked",
         [](mapgen::MapPlan& p) { p.set(p.spawnX, p.spawnY + 1, mapgen::Cell::Cover); }},
        {"the door stands on a wall", [](mapgen::MapPlan& p) { p.doorX = -1; }},
        {"no guards", [](mapgen::MapPlan& p) { p.guards.clear(); }},
        {"guard 1 cannot be reached",
         [](mapgen::MapPlan& p) { p.set(p.guards[0].x, p.guards[0].y, mapgen::Cell::Wall); }},
        {"guard 1 cannot be reached",  // walled in on every side
         [](mapgen::MapPlan& p) {
             for (int dx = -1; dx <= 1; ++dx)
                 for (int dy = -1; dy <= 1; ++dy)
                     if (dx || dy)
                         p.set(p.guards[0].x + dx, p.guards[0].y + dy, mapgen::Cell::Wall);
         }},
    };
    for (const Case& c : cases) {
        mapgen::MapPlan plan = good;
        c.breakIt(plan);
        EXPECT_EQ(mapgen::planFault(plan), c.fault);
    }
}

TEST(MapGen, LevelsFitTheScreenAndStartOutOfSight) {
    for (int level = 1; level <= kLevels; ++level) {
        LevelFacts f = readFacts(level);
        SCOPED_TRACE(mapName(level));
        // The camera keeps 40 pixels hidden on three sides of a 720 x 1280 screen.
        EXPECT_GE(f.width, 10);
        EXPECT_GE(f.height, 20);
        EXPECT_EQ(f.doorRow, f.spawnRow);
        EXPECT_EQ(f.doorCol, f.spawnCol);
        ASSERT_FALSE(f.guards.empty());
        for (const auto& g : f.guards) {
            int dr = g[0] - f.spawnRow, dc = g[1] - f.spawnCol;
            // A light cone reaches 240 pixels (3 cells): eight cells away, no guard sees the
            // entrance, nor does a few steps into its first patrol.
            EXPECT_GE(dr * dr + dc * dc, 64) << "guard at " << g[0] << "," << g[1];
            EXPECT_GE(g[2], 1);
            EXPECT_LE(g[2], 4);
        }
    }
}

TEST(MapGen, DifficultyRisesInWavesWithReliefLevels) {
    std::vector<LevelFacts> facts(kLevels + 1);
    for (int level = 1; level <= kLevels; ++level) facts[level] = readFacts(level);
    auto average = [&](int from, int to, auto value) {
        long sum = 0;
        for (int l = from; l <= to; ++l) sum += value(facts[l]);
        return double(sum) / (to - from + 1);
    };
    auto guards = [](const LevelFacts& f) { return long(f.guards.size()); };
    auto area = [](const LevelFacts& f) { return long(f.width) * f.height; };
    EXPECT_LT(average(1, 50, guards) + 4, average(451, 500, guards));
    EXPECT_LT(average(1, 50, area) * 1.5, average(451, 500, area));
    EXPECT_EQ(facts[1].guards.size(), 2u) << "the first level after the tutorial stays gentle";
    // Many more guards start on long patrol lines (the late levels also post watchers at
    // doorways and corners, so the share of patrols among the guards need not rise).
    auto patrolling = [](const LevelFacts& f) { return long(f.patrolling); };
    EXPECT_LT(average(1, 100, patrolling) * 2, average(401, 500, patrolling));

    // In every ten levels the one after the reward level is a breather and the one before
    // the reward level the hardest.
    for (int base = 0; base < kLevels; base += 10) {
        EXPECT_LT(facts[base + 1].guards.size(), facts[base + 9].guards.size()) << base + 1;
        EXPECT_LE(facts[base + 5].guards.size(), facts[base + 4].guards.size()) << base + 5;
    }

    // Guards face every way, not all one way.
    std::map<int, int> facings;
    for (int level = 1; level <= kLevels; ++level)
        for (const auto& g : facts[level].guards) ++facings[g[2]];
    ASSERT_EQ(facings.size(), 4u);
    for (const auto& [rotation, count] : facings) EXPECT_GT(count, 200) << "rotation " << rotation;
}

}  // namespace
