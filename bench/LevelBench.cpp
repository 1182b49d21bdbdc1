// The cost of one level step: a 13 x 30 map with 20 guards, five of them walking across
// the room on alarm, stepped through the director without drawing; and the CPU side of drawing
// one frame of that level into the counting renderer, and the same frame drawn by the GL
// renderer on the off-screen EGL context (the software rasteriser here: what the frame
// costs the thread that draws, driver included). One frame at 60 fps is 16 667 us, so
// 1 % of it is 167 us.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/uiData.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
#include "level/SightFan.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/path/BFSAPath.h"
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

// The level of busyMap() running, with the alarm on for good and five guards walking.
// The hero cannot be hurt, and the guards are sent only between floor cells above the
// room's last wall line, far from the hero in its bottom-left corner: none comes in reach
// of it, so none is killed and the level never ends (and no win panel covers it) while it
// is measured. A bench whose level ended anyway says so instead of giving a figure.
struct BusyLevel {
    fs::path root = fs::temp_directory_path() / "nv_level_bench";
    LayerKiller* level = nullptr;

    BusyLevel() {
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
        level = LayerKiller::instance;
        level->alarmFlag = true;
        const CollisionGrid& grid = level->collGrid;
        for (int row = 0; row < int(grid.size()); ++row)
            for (int col = kFirstTargetCol; col < int(grid[size_t(row)].size()); ++col)
                if (grid[size_t(row)][size_t(col)] == 0) targets.emplace_back(row, col);
        sendWalking(0, 5);
    }
    // The first `count` guards (all when negative) set off along a path to a target cell,
    // a different one for each round.
    void sendWalking(int round, int count = -1) {
        const size_t n = count < 0 ? level->enemies.size() : size_t(count);
        for (size_t i = 0; i < n && i < level->enemies.size(); ++i) {
            ObjectEnemy* guard = level->enemies[i];
            if (guard->checkIsDead()) continue;
            const auto [row, col] = targets[(i * 7 + size_t(round) * 3) % targets.size()];
            guard->path.clear();
            BFSAPath::getInstance()->seach_DFS_A(ObjectBase::rowOf(guard->getPosition()),
                                                 ObjectBase::colOf(guard->getPosition()), row, col,
                                                 level->collGrid, guard->path);
            if (guard->path.size() < 2) continue;
            guard->path.pop_back();
            guard->setState(guard::kWalking);
        }
    }
    bool ended() const { return level->won || level->lost || level->killCount > 0; }
    // Map columns from the bottom: busyMap()'s wall line with gaps nearest the hero is
    // text row 24, column 5; targets lie above its row 22, column 7.
    static constexpr int kFirstTargetCol = 7;
    std::vector<std::pair<int, int>> targets;  // (row, col)

    ~BusyLevel() {
        nv::Director::getInstance()->reset();
        fs::remove_all(root);
    }
    // Cone fans rebuilt so far, over every guard: a moving or turning guard casts its
    // rays again in the frame that draws it.
    int fanRebuilds() const {
        int n = 0;
        for (ObjectEnemy* guard : level->enemies)
            if (guard->lightNode)
                for (nv::Node* child : guard->lightNode->getChildren())
                    if (auto* fan = dynamic_cast<SightFan*>(child)) n += fan->rebuilds();
        return n;
    }
    void step() {
        level->alarmFrames = 1000;
        level->hero->immuneFrames = 1000;
        nv::Director::getInstance()->mainLoop();
    }
};

void BM_LevelStep(benchmark::State& state) {
    BusyLevel busy;
    for (auto _ : state) busy.step();
    if (busy.ended()) state.SkipWithError("the level ended while it was measured");
    state.counters["guards"] = double(busy.level->enemies.size());
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// One drawn frame: the scene graph visited and batched, nothing sent to a GPU. The level
// steps between frames (not timed: the clock runs only around the drawing) so guards,
// the hero and the effects keep moving.
void BM_LevelFrame(benchmark::State& state) {
    BusyLevel busy;
    nv::CountingRenderer renderer;
    nv::Director* d = nv::Director::getInstance();
    int mostCalls = 0, quads = 0;
    const int rebuiltBefore = busy.fanRebuilds();
    for (auto _ : state) {
        busy.step();
        d->setRenderer(&renderer);
        auto start = std::chrono::steady_clock::now();
        d->drawScene();
        auto end = std::chrono::steady_clock::now();
        d->setRenderer(nullptr);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        mostCalls = std::max(mostCalls, renderer.lastFrameStats().drawCalls);
        quads = std::max(quads, renderer.lastFrameStats().quads);
    }
    if (busy.ended()) state.SkipWithError("the level ended while it was measured");
    state.counters["maxDrawCalls"] = mostCalls;
    state.counters["maxQuads"] = quads;
    state.counters["fanRebuilds"] = benchmark::Counter(double(busy.fanRebuilds() - rebuiltBefore),
                                                       benchmark::Counter::kAvgIterations);
}
// A fixed number of frames: what a frame holds depends on how far the level has run (a
// guard that walks casts its cone's rays again), so every build measures the same frames.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(100000)->UseManualTime();

// A late level's frame: every guard of the busy level walks across the room on alarm, so
// each walks and turns and its cone changes from frame to frame, and the camera slides as
// it follows a walking hero, as on a real level of 30 guards with the alarm up. Every 30
// frames each guard is sent on to another cell.
void BM_LevelFrameMovingGuards(benchmark::State& state) {
    BusyLevel busy;
    nv::CountingRenderer renderer;
    nv::Director* d = nv::Director::getInstance();
    const int rebuiltBefore = busy.fanRebuilds();
    const nv::Vec2 camera = busy.level->rootNode->getPosition();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) busy.sendWalking(frame / 30);
        busy.step();
        busy.level->rootNode->setPosition(camera + nv::Vec2(0, -float(frame % 120)));
        d->setRenderer(&renderer);
        auto start = std::chrono::steady_clock::now();
        d->drawScene();
        auto end = std::chrono::steady_clock::now();
        d->setRenderer(nullptr);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (busy.ended()) state.SkipWithError("the level ended while it was measured");
    state.counters["fanRebuilds"] = benchmark::Counter(double(busy.fanRebuilds() - rebuiltBefore),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelFrameMovingGuards)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000)
    ->UseManualTime();

// Casting one guard's cone (the rays of its fan through the level's grid), which a guard
// that moves or turns does in the frame that draws it: each guard of the busy level in
// turn, from where it stands, facing each of the four ways.
void BM_ConeRays(benchmark::State& state) {
    BusyLevel busy;
    const auto& guards = busy.level->enemies;
    const float tileW = float(uiData::curTiledWidth), tileH = float(uiData::curTiledHight);
    constexpr float kHalfSpan = 46.0f * 3.14159265f / 180.0f, kReach = 242.0f;
    size_t turn = 0, rays = 0, casts = 0;
    for (auto _ : state) {
        ObjectEnemy* guard = guards[turn % guards.size()];
        float axis = float((turn / guards.size()) % 4) * 1.5707963f;
        ++turn;
        auto rim = sightFanRim(busy.level->collGrid, tileW, tileH, guard->getPosition(), axis,
                               kHalfSpan, kReach);
        rays += rim.size();
        ++casts;
        benchmark::DoNotOptimize(rim.data());
    }
    state.counters["raysPerCone"] = casts ? double(rays) / double(casts) : 0;
}
BENCHMARK(BM_ConeRays)->Unit(benchmark::kMicrosecond);

// The frame through GLES2, finished (glFinish) so that the driver's work is counted with
// the submission. The CPU column is the drawing thread's own time.
void BM_LevelFrameGL(benchmark::State& state) {
    std::string error;
    auto context = nv::EglContext::create(720, 1280, nv::GLContextAttrs{}, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    nv::GLRenderer renderer;
    if (!renderer.init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.setTarget(context->framebuffer(), 720, 1280);
    BusyLevel busy;
    nv::Director* d = nv::Director::getInstance();
    int mostCalls = 0;
    for (auto _ : state) {
        busy.step();
        d->setRenderer(&renderer);
        auto start = std::chrono::steady_clock::now();
        d->drawScene();
        glFinish();
        auto end = std::chrono::steady_clock::now();
        d->setRenderer(nullptr);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        mostCalls = std::max(mostCalls, renderer.lastFrameStats().drawCalls);
    }
    if (busy.ended()) state.SkipWithError("the level ended while it was measured");
    state.counters["maxDrawCalls"] = mostCalls;
}
BENCHMARK(BM_LevelFrameGL)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
