// The cost of one level step: a 13 x 30 map with 20 guards, five of them hunting the hero
// on alarm, stepped through the director without drawing; and the CPU side of drawing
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

// The level of busyMap() running, with the alarm on for good and five guards hunting.
// The hero cannot be hurt, so the level never ends while it is measured.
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
        for (int i = 0; i < 5; ++i) level->enemies[size_t(i)]->getFollowHeroPath();
    }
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
    state.counters["maxDrawCalls"] = mostCalls;
    state.counters["maxQuads"] = quads;
    state.counters["fanRebuilds"] = benchmark::Counter(double(busy.fanRebuilds() - rebuiltBefore),
                                                       benchmark::Counter::kAvgIterations);
}
// A fixed number of frames: what a frame holds depends on how far the level has run (a
// guard that walks casts its cone's rays again), so every build measures the same frames.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(100000)->UseManualTime();

// A late level's frame: every guard of the busy level hunts the hero, so each walks and
// turns and its cone changes from frame to frame, and the camera follows a walking hero, as
// on a real level of 30 guards with the alarm up. Guards that reach the end of their way
// are sent on again between frames.
void BM_LevelFrameMovingGuards(benchmark::State& state) {
    BusyLevel busy;
    nv::CountingRenderer renderer;
    nv::Director* d = nv::Director::getInstance();
    const int rebuiltBefore = busy.fanRebuilds();
    const nv::Vec2 camera = busy.level->rootNode->getPosition();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0)
            for (ObjectEnemy* guard : busy.level->enemies) guard->getFollowHeroPath();
        busy.step();
        busy.level->rootNode->setPosition(camera + nv::Vec2(0, -float(frame % 120)));
        d->setRenderer(&renderer);
        auto start = std::chrono::steady_clock::now();
        d->drawScene();
        auto end = std::chrono::steady_clock::now();
        d->setRenderer(nullptr);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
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
    state.counters["maxDrawCalls"] = mostCalls;
}
BENCHMARK(BM_LevelFrameGL)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
