// mapgen: same seed, same bytes; every level map playable and ten cells wide; each layout
// idea first alone, then combined; each ten easing on its first and fifth level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "MapToolRun.h"
#include "engine/content/TmxMap.h"
#include "level/LevelMap.h"
#include "mapgen/MapGenChapters.h"
#include "mapgen/MapGenCheck.h"
#include "mapgen/MapGenDraws.h"
#include "mapgen/MapGenFirstRoom.h"
#include "mapgen/MapGenLayout.h"
#include "mapgen/MapGenReach.h"
#include "mapgen/MapGenSight.h"
#include "mapgen/MapGenTmx.h"
#include "tests/support/TestSample.h"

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

mapgen::MapPlan shippedPlan(int level) {
    mapgen::Draw d = mapgen::drawOf(shippedDraws(), level);
    return mapgen::generateLevel(level, 1 + d.offset, d.harder);
}

std::string shippedTmx(int level) {
    return mapgen::writeTmx(shippedPlan(level));
}

// The shipped levels (seed 1 and the draw table), each generated once, in memory, when a
// test first reads it: the plan and its TMX text.
const mapgen::MapPlan& plan(int level) {
    static std::map<int, mapgen::MapPlan> plans;
    auto it = plans.find(level);
    if (it == plans.end()) it = plans.emplace(level, shippedPlan(level)).first;
    return it->second;
}

const std::string& tmx(int level) {
    static std::map<int, std::string> maps;
    auto it = maps.find(level);
    if (it == maps.end()) it = maps.emplace(level, mapgen::writeTmx(plan(level))).first;
    return it->second;
}

// The levels a per-level test walks: all 500, or an even sample under the sanitizers.
std::vector<int> levels() {
    return testsample::range(1, kLevels);
}

bool sampled() {
    return testsample::requested() > 0;
}

struct LevelFacts {
    int width = 0, height = 0;
    int spawnRow = 0, spawnCol = 0;
    int doorRow = 0, doorCol = 0;
    std::vector<std::array<int, 3>> guards;  // row, col, rotation
    int facingWall = 0;  // guards that start with a wall or cover right in front of them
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
    // The maps name their chapter's tileset, written next to them.
    auto tileset = [level](const std::string& path) -> std::optional<std::string> {
        int chapter = mapgen::chapterOf(level);
        if (fs::path(path).filename() != mapgen::tilesetFile(chapter)) return std::nullopt;
        return mapgen::writeTileset(chapter);
    };
    auto map = nv::TmxMap::parse(tmx(level), mapName(level), &error, tileset);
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
        f.facingWall += g[2] >= 1 && g[2] <= 4 && lineAhead(read.grid, g) == 0;
    return f;
}

TEST(MapGen, SameSeedWritesByteIdenticalMaps) {
    int differing = 0;
    const std::vector<int> walked = levels();
    for (int level : walked) {
        const std::string& first = tmx(level);
        ASSERT_FALSE(first.empty()) << mapName(level);
        ASSERT_EQ(first, shippedTmx(level)) << mapName(level);
        differing += first != levelTmx(level, 1 + mapgen::drawOf(shippedDraws(), level).offset + 1);
    }
    EXPECT_GT(differing, int(walked.size()) * 9 / 10) << "another seed should give other maps";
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
          "--out /tmp/x --harder 11"})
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
        {"38 1 11\n", "line 1: harder is not 0..10"},
        {"38 1 99999999999999999999\n", "line 1: harder is not 0..10"},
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
    for (int level : levels()) {
        ASSERT_EQ(readFile(dir / mapName(level)), tmx(level)) << mapName(level);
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
        {"guard 1 sees the entrance",
         [](mapgen::MapPlan& p) {
             p.guards[0] = {p.spawnX, p.spawnY + 3, mapgen::kDown};
             for (int y = p.spawnY; y <= p.spawnY + 3; ++y) p.set(p.spawnX, y, mapgen::Cell::Floor);
         }},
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

// The first line a 1280-pixel screen no longer shows at the start, when the camera stands
// at the bottom of the map: sixteen lines of 80 pixels are in view.
constexpr int kLinesInView = 16;

TEST(MapGen, LevelsFitTheScreenAndStartOutOfSight) {
    for (int level : levels()) {
        LevelFacts f = readFacts(level);
        SCOPED_TRACE(mapName(level));
        // 720 pixels show nine cells: ten cells hide at most 40 pixels a side. The map
        // grows upward instead, where a portrait phone scrolls.
        EXPECT_EQ(f.width, mapgen::kMapWidth);
        EXPECT_GE(f.height, 12);
        EXPECT_EQ(f.doorRow, f.spawnRow);
        EXPECT_EQ(f.doorCol, f.spawnCol);
        ASSERT_FALSE(f.guards.empty());
        const mapgen::MapPlan& drawn = plan(level);
        for (size_t i = 0; i < f.guards.size(); ++i) {
            const auto& g = f.guards[i];
            int dr = g[0] - f.spawnRow, dc = g[1] - f.spawnCol;
            // A light cone reaches 240 pixels (3 cells): seven cells away, no guard sees the
            // entrance, nor does a few steps into its first walk. A first room's guards stand
            // nearer, by design, yet beyond a cone's reach, and none sees the entrance.
            if (int(i) >= drawn.firstRoomGuards) {
                EXPECT_GE(dr * dr + dc * dc, 49) << "guard at " << g[0] << "," << g[1];
            }
            EXPECT_GT(dr * dr + dc * dc, 9) << "guard at " << g[0] << "," << g[1];
            EXPECT_FALSE(mapgen::coneSees(drawn, g[0], g[1], g[2] - 1, f.spawnRow, f.spawnCol));
            EXPECT_FALSE(mapgen::coneSees(drawn, g[0], g[1], g[2] - 1, f.spawnRow, f.spawnCol + 1));
            EXPECT_GE(g[2], 1);
            EXPECT_LE(g[2], 4);
        }
        // The ways out of the start room are on the first screen: walking only the lines in
        // view, the hero gets beyond the start room's wall (line 5).
        const mapgen::MapPlan& shipped = plan(level);
        mapgen::MapPlan inView = shipped;
        for (int x = 0; x < shipped.width; ++x)
            for (int y = kLinesInView; y < shipped.height; ++y)
                inView.set(x, y, mapgen::Cell::Wall);
        mapgen::Reach reach(mapgen::collisionGrid(inView), shipped.spawnX, shipped.spawnY);
        bool out = false;
        for (int x = 0; x < shipped.width; ++x) out = out || reach.reached(x, 6);
        EXPECT_TRUE(out);
        // Each chapter draws its maps with its own tile set.
        EXPECT_NE(tmx(level).find("source=\"tiles_" + std::to_string(mapgen::chapterOf(level)) +
                                  ".tsx\""),
                  std::string::npos);
    }
}

// A layout idea appears first on its own on a light level (the first or fifth of a ten),
// about every 25 levels, and is combined with the others after that; no level uses an idea
// before its first appearance.
TEST(MapGen, EachIdeaDebutsAloneThenCombines) {
    std::vector<int> debuts;
    for (int i = 0; i < mapgen::kIdeaCount; ++i) {
        const int debut = mapgen::ideaDebut(static_cast<mapgen::Idea>(i));
        SCOPED_TRACE(mapgen::ideaName(static_cast<mapgen::Idea>(i)));
        EXPECT_EQ(plan(debut).ideas, std::vector<int>{i});
        EXPECT_TRUE(mapgen::levelShape(debut).relief);
        // Under the sanitizers only the debuts are built: the later levels are a sample.
        if (!sampled()) {
            int combined = 0;
            for (int level = debut + 1; level <= kLevels; ++level) {
                const std::vector<int>& ideas = plan(level).ideas;
                // A band above a first room is combined with that room's formation.
                const bool mixed = ideas.size() > 1 || plan(level).firstRoom >= 0;
                combined += mixed && std::count(ideas.begin(), ideas.end(), i) > 0;
            }
            EXPECT_GE(combined, 5);
        }
        debuts.push_back(debut);
    }
    std::sort(debuts.begin(), debuts.end());
    EXPECT_EQ(debuts.front(), 1);
    for (size_t i = 1; i < debuts.size(); ++i) EXPECT_LE(debuts[i] - debuts[i - 1], 30);
    EXPECT_GE(debuts.back(), 450);
    for (int level : levels())
        for (int idea : plan(level).ideas)
            EXPECT_LE(mapgen::ideaDebut(static_cast<mapgen::Idea>(idea)), level)
                << mapName(level) << " uses " << mapgen::ideaName(static_cast<mapgen::Idea>(idea));
}

// Posted sentries arrive with the niches: until then every guard starts with a line to walk
// ahead of it; from then on some start facing the back of a niche.
TEST(MapGen, SentriesFaceAWallOnlyFromTheNiches) {
    const int niches = mapgen::ideaDebut(mapgen::Idea::Niches);
    int later = 0, walked = 0;
    for (int level : levels()) {
        LevelFacts f = readFacts(level);
        walked += level >= niches;
        if (level < niches) {
            EXPECT_EQ(f.facingWall, 0) << mapName(level);
        }
        later += level >= niches && f.facingWall > 0;
    }
    EXPECT_GT(readFacts(niches).facingWall, 0);
    EXPECT_GE(later, walked / 9);
}

// Each ten rises to its ninth level and eases on its first and fifth: the ninth posts the
// most watchers; a breather meets about as many guards as the levels round it, with far
// less of their ways in watched. This is the generator's own curve (draw 0 of every level):
// the draw table then moves single levels by how the players fare on them.
TEST(MapGen, TensEaseOnTheFirstAndFifthAndPeakOnTheNinth) {
    std::vector<int> exposure(kLevels + 1), guards(kLevels + 1);
    int peaks = 0, eased = 0, tens = 0;
    // Every ten from level 51 on, or every fifth one under the sanitizers.
    for (int base = 50; base < kLevels; base += sampled() ? 50 : 10, ++tens) {
        for (int level = base + 1; level <= base + 9; ++level) {
            const mapgen::MapPlan curve = mapgen::generateLevel(level, 1);
            // What the bands' guards watch: a first room is the same picture all through a
            // ten from level 151 on, and its guards cover each other by design.
            mapgen::MapPlan bands = curve;
            bands.guards.erase(bands.guards.begin(), bands.guards.begin() + curve.firstRoomGuards);
            exposure[level] = mapgen::approachExposure(bands);
            guards[level] = int(curve.guards.size());
        }
        int most = 0, others = 0;
        for (int pos : {2, 3, 4, 6, 7, 8}) most = std::max(most, guards[base + pos]);
        for (int pos : {2, 3, 4, 6, 7, 8, 9}) others += exposure[base + pos];
        peaks += guards[base + 9] >= most;
        eased += exposure[base + 1] * 7 < others && exposure[base + 5] * 7 < others;
    }
    EXPECT_GE(peaks, tens * 8 / 10);
    EXPECT_GE(eased, tens * 8 / 10);
}

// From level 51 on a level opens on a first-room formation (the hall or one of the drawings
// of the rooms its guards come down from), except on the reward levels and, up to level 150, where
// an idea is shown alone; the first fifty teach the controls without one. Its guards stand as
// drawn, nothing else in its cells, and the bands above join it through its top wall.
TEST(MapGen, LevelsFromTheSecondFiftyOpenOnAFirstRoom) {
    for (int level : levels()) {
        const mapgen::MapPlan& p = plan(level);
        SCOPED_TRACE(mapName(level));
        const bool expected =
            level > 50 && level % 10 != 0 && (level > 150 || mapgen::debutAt(level) < 0);
        EXPECT_EQ(p.firstRoom >= 0, expected);
        if (!expected) continue;
        const int lines = mapgen::firstRoomLines(static_cast<mapgen::FirstRoom>(p.firstRoom));
        // Six guards or more, all within the picture, and no other guard posted there.
        EXPECT_GE(p.firstRoomGuards, 6);
        for (size_t i = 0; i < p.guards.size(); ++i)
            EXPECT_EQ(p.guards[i].y < lines - 1, int(i) < p.firstRoomGuards) << "guard " << i;
        if (level > 150) {
            // The rooms, drawn by the level's place in its ten: the heaviest on the ninth.
            const int pos = level % 10;
            const mapgen::FirstRoom want = pos == 9   ? mapgen::FirstRoom::FullWave
                                           : pos == 2 ? mapgen::FirstRoom::DoorWave
                                                      : mapgen::FirstRoom::Wave;
            EXPECT_EQ(p.firstRoom, static_cast<int>(want));
        }
        mapgen::Reach reach(mapgen::collisionGrid(p), p.spawnX, p.spawnY);
        bool joined = false;
        for (int x = 0; x < p.width; ++x) joined = joined || reach.reached(x, lines);
        EXPECT_TRUE(joined) << "no way up out of the first room";
    }
}

// The climb comes from what the guards watch, not from crowding them: the late chapters
// cover far more of the ways in than the early ones, in taller maps.
TEST(MapGen, LaterChaptersWatchMoreOfTheWaysIn) {
    auto average = [](int from, int to, auto value) {
        double sum = 0;
        int n = 0;
        for (int l : testsample::range(from, to)) sum += value(plan(l)), ++n;
        return sum / n;
    };
    auto exposure = [](const mapgen::MapPlan& p) { return mapgen::approachExposure(p); };
    auto height = [](const mapgen::MapPlan& p) { return p.height; };
    EXPECT_LT(average(1, 50, exposure) * 2, average(451, 500, exposure));
    EXPECT_LT(average(1, 50, height) + 10, average(451, 500, height));
    EXPECT_EQ(plan(1).guards.size(), 2u) << "the first level after the tutorial";

    // Guards face every way, not all one way.
    std::map<int, int> facings;
    const std::vector<int> walked = levels();
    for (int level : walked)
        for (const auto& g : plan(level).guards) ++facings[g.facing];
    ASSERT_EQ(facings.size(), 4u);
    for (const auto& [facing, count] : facings)
        EXPECT_GT(count, int(walked.size()) * 2 / 5) << "facing " << facing;
}

}  // namespace
