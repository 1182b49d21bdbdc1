// Layers per pixel: quad areas clipped to the screen, and a frame's figures as the
// renderer counts them (blended, stencil masks among them, and unblended apart), with the
// batching of opaque draws: apart when they are worth a draw call, joined when not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/render/FillArea.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace nv;

namespace {

const Color4B kOpaque{255, 255, 255, 255}, kTranslucent{255, 255, 255, 128};

Quad rectQuad(float x, float y, float w, float h, Color4B c = kTranslucent) {
    Quad q;
    q.bl.x = q.tl.x = x;
    q.br.x = q.tr.x = x + w;
    q.bl.y = q.br.y = y;
    q.tl.y = q.tr.y = y + h;
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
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

class FrameFill : public ::testing::Test {
protected:
    void SetUp() override { r.setCountFill(true); }
    // Pictures made in a test sit in the autorelease pool until it is drained.
    void TearDown() override { AutoreleasePool::instance().drain(); }
    void begin() { r.beginFrame(Rect(0, 0, 100, 200), Color4B{0, 0, 0, 255}); }
    CountingRenderer r;
};

TEST_F(FrameFill, FrameCountsBlendedLayersWithMasksAmongThem) {
    begin();
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, -50, 100, 300));  // one screen, clipped
    r.drawQuad(nullptr, BlendMode::Additive, rectQuad(0, 0, 100, 100, kOpaque));  // adds: blends
    r.beginStencilMask(0.5f, true);
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, 100, kOpaque));  // marks only
    r.beginStencilContent();
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, 100));
    r.endStencil();
    r.endFrame();
    const nv::FillFigures f = r.lastFrameStats().fill;
    EXPECT_DOUBLE_EQ(f.blended, 2.5);
    EXPECT_DOUBLE_EQ(f.mask, 0.5);
    EXPECT_DOUBLE_EQ(f.opaque, 0.0);

    // The next frame counts afresh.
    begin();
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, 100));
    r.endFrame();
    EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.blended, 0.5);
    EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.mask, 0.0);
}

TEST_F(FrameFill, OpaquePicturesAtFullOpacityDrawUnblended) {
    RefPtr<Texture> solid =
        Texture::createWithImage(Image{1, 2, {9, 9, 9, 255, 9, 9, 9, 255}}, "solid");
    RefPtr<Texture> holed =
        Texture::createWithImage(Image{1, 2, {9, 9, 9, 255, 9, 9, 9, 254}}, "holed");
    ASSERT_TRUE(solid->opaque());
    ASSERT_FALSE(holed->opaque());
    struct Case {
        const char* what;
        const Texture* texture;
        Color4B colour;
        bool opaque;
    } cases[] = {
        {"an opaque picture", solid.get(), kOpaque, true},
        {"solid colour", nullptr, kOpaque, true},
        {"an opaque picture faded", solid.get(), kTranslucent, false},
        {"a picture with one see-through pixel", holed.get(), kOpaque, false},
    };
    for (const Case& c : cases) {
        begin();
        r.drawQuad(c.texture, BlendMode::Normal, rectQuad(0, 0, 100, 200, c.colour));
        r.endFrame();
        EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.opaque, c.opaque ? 1.0 : 0.0) << c.what;
        EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.blended, c.opaque ? 0.0 : 1.0) << c.what;
    }
}

TEST_F(FrameFill, OpaqueDrawSplitsABatchOnlyWhenItCoversEnoughToPayForTheCall) {
    // A background (a whole screen) between sprites of its atlas draws apart; a small
    // opaque icon there stays in the blended batch, as a draw call would cost more.
    for (float height : {200.0f, 10.0f}) {
        begin();
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 10, 10));
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, height, kOpaque));
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 10, 10));
        r.endFrame();
        const RenderStats s = r.lastFrameStats();
        const bool apart = height == 200.0f;
        EXPECT_EQ(s.drawCalls, apart ? 3 : 1) << height;
        EXPECT_EQ(s.quads, 3);
        EXPECT_DOUBLE_EQ(s.fill.opaque, apart ? 1.0 : 0.0) << height;
        EXPECT_DOUBLE_EQ(s.fill.blended, apart ? 0.01 : 0.06) << height;
    }
}

TEST_F(FrameFill, FiguresAreCountedOnlyWhenAsked) {
    r.setCountFill(false);
    begin();
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, 200));
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().fill.blended, 0.0);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 1);
}

TEST_F(FrameFill, KeptBlockFadedThroughItsColourBlendsAgain) {
    QuadBlock block;
    block.edit().push_back(rectQuad(0, 0, 100, 200, kOpaque));
    const double expected[] = {1.0, 0.0, 1.0};  // opaque, faded, back at full opacity
    const uint8_t alphas[] = {255, 128, 255};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) block.setColor({255, 255, 255, alphas[i]});
        begin();
        r.drawBlock(nullptr, BlendMode::Normal, block);
        r.endFrame();
        EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.opaque, expected[i]) << i;
        EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.blended, 1.0 - expected[i]) << i;
    }
}

TEST_F(FrameFill, MaskQuadsMeetingNothingTheyClipAreLeftOut) {
    // Wall stamps along the screen's bottom; the clipped cone lies over the first two.
    auto frame = [&](bool withContent) {
        begin();
        r.beginStencilMask(0.5f, true);
        for (float x : {0.0f, 20.0f, 60.0f, 80.0f})
            r.drawQuad(nullptr, BlendMode::Normal, rectQuad(x, 0, 20, 20, kOpaque));
        r.beginStencilContent();
        if (withContent) r.drawQuad(nullptr, BlendMode::Normal, rectQuad(5, 5, 20, 30));
        r.endStencil();
        r.endFrame();
        return r.lastFrameStats();
    };
    RenderStats s = frame(true);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.quads, 3);  // two stamps and the cone
    EXPECT_DOUBLE_EQ(s.fill.mask, 800.0 / 20000);
    // Nothing clipped: the mask draws nothing at all.
    s = frame(false);
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_DOUBLE_EQ(s.fill.mask, 0.0);
}

TEST_F(FrameFill, AnOuterMaskKeepsWhatAnInnerMaskDrawsThrough) {
    // The inner level's mask is drawn through the outer one, so it is the outer one's
    // content too: the outer stamp under it stays, though the cone it clips lies apart.
    begin();
    r.beginStencilMask(0.5f, false);
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 20, 20, kOpaque));
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(60, 150, 20, 20, kOpaque));  // by nothing
    r.beginStencilContent();
    r.beginStencilMask(0.5f, true);
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 100, 10, kOpaque));
    r.beginStencilContent();
    r.drawQuad(nullptr, BlendMode::Normal, rectQuad(80, 0, 10, 10));
    r.endStencil();
    r.endStencil();
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().quads, 3);
    EXPECT_DOUBLE_EQ(r.lastFrameStats().fill.mask, 1400.0 / 20000);
}

}  // namespace
