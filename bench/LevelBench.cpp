// The cost of one level step: a 13 x 30 map with 20 guards, five of them hunting the hero
// on alarm, stepped through the director without drawing. One frame at 60 fps is
// 16 667 us, so 1 % of it is 167 us.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/uiData.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectEnemy.h"
#include "tests/support/TextMap.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> busyMap() {
    std::vector<std::string> rows(30, "#...........#");
    rows.front() = rows.back() = "#############";
    const char* guards = "UNLR";
    int placed = 0;
    for (int y = 2; y < 28 && placed < 20; y += 3)
        for (int x = 2; x < 11 && placed < 20; x += 3)
            rows[size_t(y)][size_t(x)] = guards[placed++ % 4];
    rows[28][1] = 'P';
    rows[28][2] = 'D';
    // Walls across the room, with gaps, so hunting paths bend.
    for (int y = 6; y < 25; y += 6) rows[size_t(y)] = "#.###...###.#";
    return rows;
}

void BM_LevelStep(benchmark::State& state) {
    fs::path root = fs::temp_directory_path() / "nv_level_bench";
    fs::remove_all(root);
    fs::create_directories(root / "res/map");
    fs::copy_file(fs::path(NV_RES_DIR) / "map/tiles.tsx", root / "res/map/tiles.tsx");
    fs::copy_file(fs::path(NV_RES_DIR) / "map/tiles.png", root / "res/map/tiles.png");
    std::ofstream(root / "res/map/map_31.tmx") << leveltest::tmxFromText(busyMap());
    auto& fu = nv::FileUtils::getInstance();
    fu.setResourceRoots({root.string(), fs::path(NV_RES_DIR).parent_path().string()});
    fu.setSearchPaths({"res"});
    fu.setWritablePath((root / "data").string());
    std::srand(1);

    nv::Director* d = nv::Director::getInstance();
    d->reset();
    uiData::getInstance();
    uiData::teachIndex = 3;
    uiData::curMapID = 30;
    d->runWithScene(LayerKiller::createScene());
    d->mainLoop();
    LayerKiller* level = LayerKiller::instance;
    // The alarm is on for good and five guards hunt; the hero cannot be hurt, so the level
    // never ends while it is measured.
    level->alarmFlag = true;
    for (int i = 0; i < 5; ++i) level->enemies[size_t(i)]->getFollowHeroPath();

    for (auto _ : state) {
        level->alarmFrames = 1000;
        level->hero->immuneFrames = 1000;
        d->mainLoop();
    }
    state.counters["guards"] = double(level->enemies.size());
    d->reset();
    fs::remove_all(root);
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
