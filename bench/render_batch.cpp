// Frame cost of the GLES2 renderer on the off-screen EGL context: N textured quads from
// one atlas (one batch), and the same quads alternating between two textures (one draw
// call each), each frame read back. Shows what batching saves on the software rasteriser.
// Then a panel over a screen (N quads under a full-screen dim, one of them moving each
// frame): drawn whole every frame, or with the screen under kept as a backdrop picture;
// and the backdrop's bookkeeping alone on the counting renderer (no GL).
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

// One frame of a panel over a screen of `under` quads, the last of them moving.
void panelFrame(Renderer& r, const std::vector<Quad>& under, const Texture* picture, int frame,
                bool backdrop) {
    r.beginFrame(Rect(0, 0, 720, 1280), {0, 0, 0, 255});
    Quad moving = under.back();
    for (Vertex* v : {&moving.bl, &moving.br, &moving.tl, &moving.tr}) v->x += float(frame % 200);
    r.drawQuads(picture, BlendMode::Normal, under.data(), under.size() - 1);
    r.drawQuad(picture, BlendMode::Normal, moving);
    const Color4B dim{4, 7, 16, 170};
    r.drawQuad(nullptr, BlendMode::Normal,
               {{-90, -300, 0, 1, dim},
                {810, -300, 1, 1, dim},
                {-90, 1700, 0, 0, dim},
                {810, 1700, 1, 0, dim}});
    if (backdrop) r.markBackdrop();
    const std::vector<Quad> panel = quads(20);
    r.drawQuads(picture, BlendMode::Normal, panel.data(), panel.size());
    r.endFrame();
}

// Under: full-screen layers of the picture, then state.range(0) small quads.
std::vector<Quad> screenUnder(int small) {
    const Color4B c{255, 255, 255, 255};
    std::vector<Quad> out = quads(small);
    for (int layer = 0; layer < 2; ++layer)
        out.insert(
            out.begin(),
            Quad{{0, 0, 0, 1, c}, {720, 0, 1, 1, c}, {0, 1280, 0, 0, c}, {720, 1280, 1, 0, c}});
    return out;
}

void panelFrames(benchmark::State& state, bool backdrop) {
    Gl& g = gl();
    if (!g.renderer || !g.renderer->ready()) {
        state.SkipWithError("no EGL/GLES2 context");
        return;
    }
    const std::vector<Quad> under = screenUnder(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        panelFrame(*g.renderer, under, g.a.get(), frame++, backdrop);
        int w, h;
        std::vector<unsigned char> px = g.renderer->readPixels(&w, &h);
        benchmark::DoNotOptimize(px.data());
    }
    const RenderStats stats = g.renderer->lastFrameStats();
    state.counters["blendedLayers"] = stats.fill.blended;
    state.counters["drawCalls"] = stats.drawCalls;
}

void BM_PanelOverScreenDrawnWhole(benchmark::State& s) {
    panelFrames(s, false);
}
void BM_PanelOverScreenKeptBackdrop(benchmark::State& s) {
    panelFrames(s, true);
}

// The game thread's side of a kept backdrop: recording, comparing with the kept frame and
// counting, without GL.
void BM_PanelFrameCpu(benchmark::State& state) {
    CountingRenderer r;
    RefPtr<Texture> picture = Texture::createWithImage(Image{1, 1, {255, 255, 255, 200}}, "cpu");
    const std::vector<Quad> under = screenUnder(int(state.range(0)));
    const bool backdrop = state.range(1) != 0;
    int frame = 0;
    for (auto _ : state) panelFrame(r, under, picture.get(), frame++, backdrop);
    state.counters["redrawn"] = r.lastFrameStats().backdropRedrawn;
    AutoreleasePool::instance().drain();
}

}  // namespace

BENCHMARK(BM_PanelOverScreenDrawnWhole)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelOverScreenKeptBackdrop)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelFrameCpu)
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneAtlasBatch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingTextures)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
