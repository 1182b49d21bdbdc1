// Frame cost of the GLES2 renderer on the off-screen EGL context: N textured quads from
// one atlas (one batch), and the same quads alternating between two textures (one draw
// call each), each frame read back. Shows what batching saves on the software rasteriser.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture.h"

using namespace nv;

namespace {

struct Gl {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLRenderer> renderer;
    RefPtr<Texture> a, b;
};

Gl& gl() {
    static Gl g = [] {
        Gl out;
        std::string error;
        out.context = EglContext::create(720, 1280, GLContextAttrs{}, &error);
        if (!out.context) return out;
        out.renderer = std::make_unique<GLRenderer>();
        if (!out.renderer->init(&error)) return out;
        out.renderer->setTarget(out.context->framebuffer(), 720, 1280);
        for (RefPtr<Texture>* t : {&out.a, &out.b}) {
            Image img;
            img.width = img.height = 64;
            img.rgba.assign(64 * 64 * 4, 200);
            *t = Texture::createWithImage(std::move(img), "bench");
        }
        return out;
    }();
    return g;
}

std::vector<Quad> quads(int n) {
    std::vector<Quad> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float x = float(i * 37 % 680), y = float(i * 53 % 1240);
        Color4B c{255, 255, 255, 255};
        out[size_t(i)] = {
            {x, y, 0, 1, c}, {x + 40, y, 1, 1, c}, {x, y + 40, 0, 0, c}, {x + 40, y + 40, 1, 0, c}};
    }
    return out;
}

void drawFrames(benchmark::State& state, bool alternate) {
    Gl& g = gl();
    if (!g.renderer || !g.renderer->ready()) {
        state.SkipWithError("no EGL/GLES2 context");
        return;
    }
    std::vector<Quad> qs = quads(int(state.range(0)));
    for (auto _ : state) {
        g.renderer->beginFrame(Rect(0, 0, 720, 1280), {0, 0, 0, 255});
        for (size_t i = 0; i < qs.size(); ++i) {
            const Texture* t = alternate && i % 2 ? g.b.get() : g.a.get();
            g.renderer->drawQuad(t, BlendMode::Normal, qs[i]);
        }
        g.renderer->endFrame();
        // Reading the frame back waits for the rasteriser to finish it.
        int w, h;
        std::vector<unsigned char> px = g.renderer->readPixels(&w, &h);
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["drawCalls"] = g.renderer->lastFrameStats().drawCalls;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OneAtlasBatch(benchmark::State& s) {
    drawFrames(s, false);
}
void BM_AlternatingTextures(benchmark::State& s) {
    drawFrames(s, true);
}

}  // namespace

BENCHMARK(BM_OneAtlasBatch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingTextures)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
