// Layers per pixel: quad areas clipped to the screen, and a frame's figures as the
// renderer counts them (blended, stencil masks among them, and unblended apart).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FillArea.h"
#include "engine/render/Renderer.h"

using namespace nv;

namespace {

Quad rectQuad(float x, float y, float w, float h) {
    Quad q;
    q.bl.x = q.tl.x = x;
    q.br.x = q.tr.x = x + w;
    q.bl.y = q.br.y = y;
    q.tl.y = q.tr.y = y + h;
    return q;
}

Quad corners(Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr) {
    Quad q;
    q.bl.x = bl.x, q.bl.y = bl.y, q.br.x = br.x, q.br.y = br.y;
    q.tl.x = tl.x, q.tl.y = tl.y, q.tr.x = tr.x, q.tr.y = tr.y;
    return q;
}

TEST(FillArea, CountsOnlyWhatLiesOnTheScreen) {
    const Rect screen(0, 0, 100, 200);
    struct Case {
        const char* what;
        Quad quad;
        double area;
    } cases[] = {
        {"inside", rectQuad(10, 10, 20, 30), 600},
        {"a background taller than the screen", rectQuad(0, -40, 100, 280), 20000},
        {"across a corner", rectQuad(90, 190, 20, 20), 100},
        {"wholly off the screen", rectQuad(120, 0, 10, 10), 0},
        {"mirrored (right edge left of the left one)", rectQuad(30, 10, -20, 10), 200},
        // A square turned 45 degrees, its centre on the screen's bottom-left corner: a
        // quarter of it shows.
        {"turned across a corner", corners({0, -10}, {10, 0}, {-10, 0}, {0, 10}), 50},
        {"turned inside", corners({50, 40}, {60, 50}, {40, 50}, {50, 60}), 200},
        // A cone's fan triangle: a quad with two corners in one place.
        {"a triangle", corners({0, 0}, {40, 0}, {0, 40}, {0, 40}), 800},
        {"a triangle cut by the top edge", corners({0, 180}, {40, 180}, {0, 220}, {0, 220}),
         800 - 200},
        {"degenerate", corners({5, 5}, {5, 5}, {5, 5}, {5, 5}), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clippedQuadArea(c.quad, screen), c.area, 1e-6) << c.what;
}

TEST(FillFigures, FrameCountsBlendedLayersWithMasksAmongThem) {
    CountingRenderer r;
    r.beginFrame(Rect(0, 0, 100, 200), Color4B{0, 0, 0, 255});
    const Quad full = rectQuad(0, -50, 100, 300);  // one screen, clipped
    const Quad half = rectQuad(0, 0, 100, 100);    // half a screen
    r.drawQuad(nullptr, BlendMode::Normal, full);
    r.drawQuad(nullptr, BlendMode::Additive, half);
    r.beginStencilMask(0.5f, true);
    r.drawQuad(nullptr, BlendMode::Normal, half);  // a mask: half a screen
    r.beginStencilContent();
    r.drawQuad(nullptr, BlendMode::Normal, half);
    r.endStencil();
    r.endFrame();
    const FillFigures f = r.lastFrameStats().fill;
    EXPECT_DOUBLE_EQ(f.blended, 2.5);
    EXPECT_DOUBLE_EQ(f.mask, 0.5);
    EXPECT_DOUBLE_EQ(f.opaque, 0.0);

    // The next frame counts afresh.
    r.beginFrame(Rect(0, 0, 100, 200), Color4B{0, 0, 0, 255});
    r.drawQuad(nullptr, BlendMode::Normal, half);
    r.endFrame();
    EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.blended, 0.5);
    EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.mask, 0.0);
}

}  // namespace
