// The hand-made maps in content/maps (the tutorial and the reward maps) and the built map
// folder: they pass map-check, the tutorial plays as taught, and Tiled renders them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MapToolRun.h"
#include "engine/content/TmxMap.h"
#include "engine/render/Image.h"
#include "level/LevelMap.h"

using namespace maptest;

namespace {

// The hand-made maps of content/maps, copied next to a tileset file so they load.
const fs::path& handMadeMaps() {
    static const fs::path dir = [] {
        fs::path d = scratch("handmade");
        EXPECT_EQ(tool("mapgen --out " + quote(d.string()) + " --levels 1 --tileset").exitCode, 0);
        fs::remove(d / "map_1.tmx");
        for (const auto& entry : fs::directory_iterator(fs::path(NV_SOURCE_DIR) / "content/maps"))
            if (entry.path().extension() == ".tmx")
                fs::copy_file(entry.path(), d / entry.path().filename());
        return d;
    }();
    return dir;
}

LevelMap loadLevel(const fs::path& file) {
    std::string error;
    auto map = nv::TmxMap::loadFile(file.string(), &error);
    EXPECT_TRUE(map.has_value()) << error;
    return map ? readLevelMap(*map) : LevelMap{};
}

struct Guard {
    int row, col, rotation;
};

std::vector<Guard> guardsOf(LevelMap& level) {
    std::vector<Guard> out;
    for (const nv::ValueMap& g : level.groups[kGroupEnemys])
        out.push_back({g.at("x").asInt() / 80, g.at("y").asInt() / 80, g.at("rotation").asInt()});
    return out;
}

bool wall(const LevelMap& level, int row, int col) {
    return row < 0 || col < 0 || row >= int(level.grid.size()) ||
           col >= int(level.grid[row].size()) || level.grid[row][col] == 1;
}

TEST(ShippedMaps, HandMadeMapsPassMapCheck) {
    std::string files;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(handMadeMaps())) {
        if (entry.path().extension() != ".tmx") continue;
        files += " " + quote(entry.path().string());
        ++count;
    }
    EXPECT_GE(count, 4) << "the tutorial map and the three reward maps";
    RunResult r = tool("map-check" + files);
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Step 0 points at the first guard, step 1 at a free cell behind crates, step 2 at the
// second guard. Guards act from step 1 on and look every frame. The second guard has to wait
// through two steps, so it faces a wall with walls at both front corners: it cannot walk off
// (a blocked guard stands still during the tutorial) and every sight line inside its cone
// runs into a wall. The first guard is struck at once; it faces open floor, so the light the
// first hint speaks of shows in front of it.
TEST(ShippedMaps, TutorialGuardsStandOnTheHighlightedCells) {
    LevelMap level = loadLevel(handMadeMaps() / "map_teach.tmx");
    std::vector<Guard> guards = guardsOf(level);
    ASSERT_EQ(guards.size(), 2u);
    EXPECT_EQ(guards[0].row, 10);
    EXPECT_EQ(guards[0].col, 4);
    EXPECT_EQ(guards[1].row, 4);
    EXPECT_EQ(guards[1].col, 1);
    EXPECT_FALSE(wall(level, 7, 6));

    // rotation 1 up, 2 down, 3 left, 4 right: the step ahead and its two side offsets.
    const int ahead[5][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const Guard& g : guards) {
        ASSERT_GE(g.rotation, 1);
        ASSERT_LE(g.rotation, 4);
    }
    const Guard& first = guards[0];
    for (int cells = 1; cells <= 3; ++cells)
        EXPECT_FALSE(wall(level, first.row + cells * ahead[first.rotation][0],
                          first.col + cells * ahead[first.rotation][1]))
            << "the first guard's light reaches three cells over open floor";

    const Guard& second = guards[1];
    int dr = ahead[second.rotation][0], dc = ahead[second.rotation][1];
    int sr = dc, sc = dr;  // sideways
    EXPECT_TRUE(wall(level, second.row + dr, second.col + dc));
    EXPECT_TRUE(wall(level, second.row + dr + sr, second.col + dc + sc));
    EXPECT_TRUE(wall(level, second.row + dr - sr, second.col + dc - sc));
}

TEST(ShippedMaps, RewardMapsAreOpenGroundFullOfGuards) {
    for (int i = 1; i <= 3; ++i) {
        std::string name = "map_reward_" + std::to_string(i) + ".tmx";
        LevelMap level = loadLevel(handMadeMaps() / name);
        ASSERT_FALSE(level.grid.empty()) << name;
        int inner = 0, blocked = 0;
        for (size_t r = 1; r + 1 < level.grid.size(); ++r)
            for (size_t c = 1; c + 1 < level.grid[r].size(); ++c) {
                ++inner;
                blocked += level.grid[r][c] != 0;
            }
        // 720 px show 9 cells across: at 10 no more than 40 px hide on a side.
        EXPECT_LE(level.grid.size(), 10u) << name << ": wider than the screen shows";
        EXPECT_GE(guardsOf(level).size(), 18u) << name;
        EXPECT_LT(blocked * 100, inner * 12) << name << ": few walls";
    }
}

// The built map folder, or, in a tree whose content step has not run, freshly generated maps
// with the hand-made ones and a stand-in tileset picture of flat tiles.
fs::path mapsToRender() {
    fs::path res = fs::path(NV_RES_DIR) / "map";
    if (fs::exists(res / "tiles.png") && fs::exists(res / "map_1.tmx")) return res;
    fs::path dir = scratch("render_maps");
    EXPECT_EQ(tool("mapgen --out " + quote(dir.string()) + " --tileset").exitCode, 0);
    for (const auto& entry : fs::directory_iterator(handMadeMaps()))
        if (entry.path().extension() == ".tmx")
            fs::copy_file(entry.path(), dir / entry.path().filename());
    nv::Image tiles;
    tiles.width = tiles.height = 320;
    tiles.rgba.resize(320 * 320 * 4);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) {
            int id = (y / 80) * 4 + x / 80;
            uint8_t* px = &tiles.rgba[(y * 320 + x) * 4];
            px[0] = uint8_t(40 + id * 13);
            px[1] = uint8_t(200 - id * 9);
            px[2] = uint8_t(90 + (id % 3) * 50);
            px[3] = 255;
        }
    std::string error;
    EXPECT_TRUE(tiles.savePng((dir / "tiles.png").string(), &error)) << error;
    return dir;
}

// Renders maps with Tiled's tmxrasterizer: a sample, or every map when NV_ALL_MAPS=1. Each
// must render at the map's size with its tiles drawn.
TEST(ShippedMaps, TiledRendersTheMaps) {
    if (run("command -v tmxrasterizer").exitCode != 0)
        GTEST_SKIP() << "tmxrasterizer not installed";

    fs::path res = mapsToRender();
    std::vector<fs::path> maps;
    const char* all = std::getenv("NV_ALL_MAPS");
    if (all && std::string(all) == "1") {
        for (const auto& entry : fs::directory_iterator(res))
            if (entry.path().extension() == ".tmx") maps.push_back(entry.path());
    } else {
        for (int level = 1; level <= 500; level += 37)
            maps.push_back(res / ("map_" + std::to_string(level) + ".tmx"));
        for (const char* name :
             {"map_reward_1.tmx", "map_reward_2.tmx", "map_reward_3.tmx", "map_teach.tmx"})
            maps.push_back(res / name);
    }
    fs::path out = scratch("render");
    // Qt wants a private runtime folder; without XDG_RUNTIME_DIR it makes one in the
    // system's temporary folder and leaves it there.
    fs::path runtime = out / "xdg-runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (const fs::path& map : maps) {
        SCOPED_TRACE(map.string());
        fs::path png = out / (map.stem().string() + ".png");
        RunResult r =
            run("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + quote(runtime.string()) +
                " tmxrasterizer --scale 0.25 " + quote(map.string()) + " " + quote(png.string()));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        nv::Image image;
        std::string error;
        ASSERT_TRUE(image.loadPngFile(png.string(), &error)) << error;
        LevelMap level = loadLevel(map);
        EXPECT_EQ(image.width, level.geometry.curMapWidth / 4);
        EXPECT_EQ(image.height, level.geometry.curMapHight / 4);
        // Drawn tiles: opaque pixels of more than one colour (a missing tileset picture
        // renders nothing).
        size_t opaque = 0;
        bool varied = false;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            opaque += image.rgba[i + 3] == 255;
            varied = varied || image.rgba[i] != image.rgba[0] || image.rgba[i + 1] != image.rgba[1];
        }
        EXPECT_GT(opaque, image.rgba.size() / 4 * 9 / 10);
        EXPECT_TRUE(varied);
    }
}

}  // namespace
