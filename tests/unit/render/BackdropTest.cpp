// A frame's backdrop kept as one picture: which pixels a new frame makes it draw again
// (BackdropRecord, on hand-made frames), what the renderer's figures say of a frame shown
// through it, and the GLES2 renderer showing exactly the pixels it would have drawn
// without it, through moving, appearing and clipped quads, a lost context and a new size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/EglContext.h"
#include "engine/render/Backdrop.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

using namespace nv;

namespace {

Quad rectQuad(float x, float y, float w, float h, Color4B c = {}) {
    Quad q;
    q.bl = {x, y, 0, 1, c};
    q.br = {x + w, y, 1, 1, c};
    q.tl = {x, y + h, 0, 0, c};
    q.tr = {x + w, y + h, 1, 0, c};
    return q;
}

// A backdrop of one batch per entry of `batches` (texture ids 1, 2, ...) on a 100 x 200
// target showing design units one to one.
struct FrameMaker {
    std::vector<Quad> quads;
    BackdropFrame frame(const std::vector<std::vector<Quad>>& batches) {
        quads.clear();
        BackdropFrame f;
        f.visible = Rect(0, 0, 100, 200);
        f.clear = {0, 0, 0, 255};
        f.width = 100;
        f.height = 200;
        for (size_t b = 0; b < batches.size(); ++b) {
            BackdropStep step;
            step.texture = uint32_t(b + 1);
            step.first = quads.size();
            step.count = batches[b].size();
            quads.insert(quads.end(), batches[b].begin(), batches[b].end());
            f.steps.push_back(step);
        }
        f.quads = quads.data();
        f.quadCount = quads.size();
        return f;
    }
};

BackdropStep clipStep(BackdropClip level) {
    BackdropStep step;
    step.clip = {level};
    return step;
}

bool inside(const PixelRect& r, int x0, int y0, int x1, int y1) {
    return r.x <= x0 && r.y <= y0 && r.x + r.w >= x1 && r.y + r.h >= y1;
}

TEST(BackdropRecordTest, KeptWholeOnceStillThenRedrawnOnlyWhereQuadsMoved) {
    BackdropRecord record;
    FrameMaker m;
    const Quad floor = rectQuad(0, 0, 100, 200);
    const std::vector<Quad> still = {floor, rectQuad(10, 10, 10, 10)};

    // A first frame is drawn whole, and from then on nothing is drawn again while nothing
    // changes.
    EXPECT_EQ(record.advance(m.frame({still})).kind, BackdropPlan::Kind::Full);
    BackdropPlan same = record.advance(m.frame({still}));
    EXPECT_EQ(same.kind, BackdropPlan::Kind::Update);
    EXPECT_TRUE(same.dirty.empty());

    // The small quad moves 30 units up: where it was and where it is, and nothing else.
    BackdropPlan moved = record.advance(m.frame({{floor, rectQuad(10, 40, 10, 10)}}));
    ASSERT_EQ(moved.kind, BackdropPlan::Kind::Update);
    ASSERT_EQ(moved.dirty.size(), 2u);
    EXPECT_TRUE(inside(moved.dirty[0], 10, 10, 20, 20) || inside(moved.dirty[1], 10, 10, 20, 20));
    EXPECT_TRUE(inside(moved.dirty[0], 10, 40, 20, 50) || inside(moved.dirty[1], 10, 40, 20, 50));
    EXPECT_LE(totalArea(moved.dirty), 2 * 12 * 12);
}

TEST(BackdropRecordTest, QuadsComingOrGoingMarkOnlyWhatLiesBetweenTheEqualEnds) {
    BackdropRecord record;
    FrameMaker m;
    const Quad a = rectQuad(0, 0, 100, 50), b = rectQuad(0, 60, 100, 50),
               c = rectQuad(0, 150, 100, 50);
    const Quad extra = rectQuad(40, 120, 10, 10);
    record.advance(m.frame({{a, b, c}}));
    BackdropPlan came = record.advance(m.frame({{a, b, extra, c}}));
    ASSERT_EQ(came.kind, BackdropPlan::Kind::Update);
    ASSERT_EQ(came.dirty.size(), 1u);
    EXPECT_TRUE(inside(came.dirty[0], 40, 120, 50, 130));
    EXPECT_LE(came.dirty[0].area(), 12 * 12);
    BackdropPlan went = record.advance(m.frame({{a, b, c}}));
    ASSERT_EQ(went.dirty.size(), 1u);
    EXPECT_TRUE(inside(went.dirty[0], 40, 120, 50, 130));
}

TEST(BackdropRecordTest, ChangesUnderALaterOpaqueQuadAreCutByIt) {
    // A panel frame's opaque middle (step 2) over a screen whose quads move (step 1): what
    // moves under the middle shows nowhere; what reaches out of it shows there only; a
    // middle inside clipping cuts nothing.
    FrameMaker m;
    const Quad middle = rectQuad(20, 20, 60, 160);
    struct Case {
        const char* what;
        Quad was, is;
        bool clipped;
        long long most;  // the largest dirty area expected
        long long least;
    };
    const std::vector<Case> cases = {
        {"under the middle", rectQuad(30, 30, 10, 10), rectQuad(40, 40, 10, 10), false, 0, 0},
        // 10 x 30 moving up 10, half of it above the middle: a strip above is left.
        {"reaching out above", rectQuad(40, 165, 10, 30), rectQuad(40, 175, 10, 20), false, 12 * 24,
         10 * 15},
        // Where it was and where it is, one rectangle round both.
        {"under a clipped middle", rectQuad(30, 30, 10, 10), rectQuad(40, 40, 10, 10), true,
         22 * 22, 2 * 10 * 10},
    };
    for (const Case& c : cases) {
        BackdropRecord record;
        for (int k = 0; k < 2; ++k) {
            const Quad& q = k == 0 ? c.was : c.is;
            BackdropFrame f = m.frame({{rectQuad(0, 0, 100, 200)}, {q}, {middle}});
            f.steps[2].opaque = true;
            if (c.clipped) {
                BackdropClip rect;
                rect.rect = true;
                rect.area = Rect(0, 0, 100, 200);
                f.steps.insert(f.steps.begin() + 2, clipStep(rect));
            }
            const BackdropPlan plan = record.advance(f);
            if (k == 0) continue;
            ASSERT_EQ(plan.kind, BackdropPlan::Kind::Update) << c.what;
            EXPECT_LE(totalArea(plan.dirty), c.most) << c.what;
            EXPECT_GE(totalArea(plan.dirty), c.least) << c.what;
        }
    }
}

TEST(BackdropRecordTest, OnlyOpaqueUnclippedBatchesNewAtTheEndAreDrawnOverThePicture) {
    FrameMaker m;
    const std::vector<Quad> ground = {rectQuad(0, 0, 100, 200)};
    const std::vector<Quad> middle = {rectQuad(20, 20, 60, 120)};
    struct Case {
        const char* what;
        bool opaque, clipped;
        bool appended;
    };
    for (const Case& c : {Case{"opaque", true, false, true}, Case{"blended", false, false, false},
                          Case{"clipped", true, true, false}}) {
        BackdropRecord record;
        BackdropFrame before = m.frame({ground});
        if (c.clipped) {
            BackdropClip rect;
            rect.rect = true;
            rect.area = Rect(0, 0, 50, 50);
            before.steps.push_back(clipStep(rect));
        }
        record.advance(before);
        record.advance(before);
        BackdropFrame after = m.frame({ground, middle});
        if (c.clipped) after.steps.insert(after.steps.begin() + 1, before.steps[1]);
        after.steps.back().opaque = c.opaque;
        const BackdropPlan plan = record.advance(after);
        EXPECT_EQ(plan.kind == BackdropPlan::Kind::Update && plan.appendFrom < after.steps.size(),
                  c.appended)
            << c.what;
        if (c.appended) {
            EXPECT_TRUE(plan.dirty.empty()) << c.what;
            // The next frame holds it: nothing new, nothing to draw.
            const BackdropPlan still = record.advance(after);
            EXPECT_EQ(still.appendFrom, after.steps.size());
            EXPECT_TRUE(still.dirty.empty());
        }
    }
}

TEST(BackdropRecordTest, StepsThatCannotBeComparedOrChangesOverHalfTheScreenAreDrawnDirect) {
    FrameMaker m;
    const std::vector<Quad> batch = {rectQuad(0, 0, 100, 200), rectQuad(10, 10, 10, 10)};
    struct Case {
        const char* what;
        std::function<void(BackdropFrame&)> change;
    };
    const std::vector<Case> cases = {
        {"another texture", [](BackdropFrame& f) { f.steps[0].texture = 9; }},
        {"the texture written over", [](BackdropFrame& f) { f.steps[0].version = 1; }},
        {"additive", [](BackdropFrame& f) { f.steps[0].additive = true; }},
        {"a clipping change more",
         [](BackdropFrame& f) {
             f.steps.push_back(clipStep({0.5f, true, true, false, {}}));
         }},
        {"another clear colour",
         [](BackdropFrame& f) {
             f.clear = {9, 9, 9, 255};
         }},
        {"another visible area", [](BackdropFrame& f) { f.visible = Rect(0, 10, 100, 200); }},
        {"another target size", [](BackdropFrame& f) { f.width = 50; }},
        {"most of the screen moved",
         [&](BackdropFrame& f) {
             m.quads[0] = rectQuad(0, 1, 100, 200);
             f.quads = m.quads.data();
         }},
    };
    for (const Case& c : cases) {
        BackdropRecord record;
        record.advance(m.frame({batch}));
        record.advance(m.frame({batch}));
        BackdropFrame changed = m.frame({batch});
        c.change(changed);
        // Once after holding still, the picture is drawn whole again; a change right after
        // that goes straight to the screen, until the backdrop holds still again.
        EXPECT_EQ(record.advance(changed).kind, BackdropPlan::Kind::Full) << c.what;
        EXPECT_EQ(record.advance(m.frame({batch})).kind, BackdropPlan::Kind::Direct) << c.what;
        EXPECT_FALSE(record.holdsPicture()) << c.what;
        EXPECT_EQ(record.advance(m.frame({batch})).kind, BackdropPlan::Kind::Full) << c.what;
        EXPECT_EQ(record.advance(m.frame({batch})).kind, BackdropPlan::Kind::Update) << c.what;
    }
}

TEST(BackdropRecordTest, ScatteredChangesMergeIntoAFewRectanglesCoveringEachOfThem) {
    BackdropRecord record;
    FrameMaker m;
    std::vector<Quad> before, after;
    for (int i = 0; i < 20; ++i) {
        before.push_back(rectQuad(float(i % 5) * 20, float(i / 5) * 45, 4, 4));
        after.push_back(rectQuad(float(i % 5) * 20 + 2, float(i / 5) * 45, 4, 4));
    }
    record.advance(m.frame({before}));
    record.advance(m.frame({before}));
    BackdropPlan plan = record.advance(m.frame({after}));
    ASSERT_EQ(plan.kind, BackdropPlan::Kind::Update);
    EXPECT_LE(plan.dirty.size(), BackdropRecord::kMostRects);
    for (int i = 0; i < 20; ++i) {
        const int x = (i % 5) * 20, y = (i / 5) * 45;
        bool covered = false;
        for (const PixelRect& r : plan.dirty) covered = covered || inside(r, x, y, x + 6, y + 4);
        EXPECT_TRUE(covered) << "change " << i;
    }
    // The rectangles never overlap, so nothing is drawn twice.
    for (size_t i = 0; i < plan.dirty.size(); ++i)
        for (size_t j = i + 1; j < plan.dirty.size(); ++j) {
            const PixelRect &a = plan.dirty[i], &b = plan.dirty[j];
            EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h);
        }
}

TEST(BackdropRecordTest, RedrawingKeepsOnlyQuadsReachingIntoTheRectanglesAndEveryClippingChange) {
    FrameMaker m;
    BackdropFrame f =
        m.frame({{rectQuad(0, 0, 100, 200), rectQuad(80, 180, 10, 10)}, {rectQuad(70, 170, 5, 5)}});
    f.steps.insert(f.steps.begin() + 1, clipStep({0.5f, false, true, false, {}}));
    std::vector<Quad> quads;
    std::vector<BackdropStep> steps = stepsTouching(f, {{0, 0, 20, 20}}, &quads);
    ASSERT_EQ(steps.size(), 2u);  // the first batch's floor, and the clipping change
    EXPECT_EQ(steps[0].count, 1u);
    EXPECT_EQ(steps[1].count, 0u);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tr.x, 100);
}

// The figures of frames shown through the kept picture: the screen draws the picture and
// what follows the mark, plus what the picture needed drawn again.
TEST(BackdropFiguresTest, AKeptBackdropCountsOneQuadAndOnlyWhatWasDrawnAgain) {
    CountingRenderer r;
    r.setCountFill(true);
    RefPtr<Texture> a = Texture::createWithImage(Image{1, 1, {255, 255, 255, 200}}, "a");
    RefPtr<Texture> b = Texture::createWithImage(Image{1, 1, {255, 255, 255, 200}}, "b");
    auto frame = [&](float y, bool mark) {
        r.beginFrame(Rect(0, 0, 720, 1280), {0, 0, 0, 255});
        r.drawQuad(a.get(), BlendMode::Normal, rectQuad(0, 0, 720, 1280));
        r.drawQuad(b.get(), BlendMode::Normal, rectQuad(10, y, 10, 10));
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 720, 1280, {0, 0, 0, 170}));
        if (mark) r.markBackdrop();
        r.drawQuad(a.get(), BlendMode::Normal, rectQuad(100, 100, 500, 500));
        r.endFrame();
        return r.lastFrameStats();
    };
    EXPECT_EQ(frame(10, false).backdrop, RenderStats::Backdrop::None);
    EXPECT_EQ(frame(10, false).drawCalls, 4);
    RenderStats whole = frame(10, true);
    EXPECT_EQ(whole.backdrop, RenderStats::Backdrop::Kept);
    EXPECT_EQ(whole.drawCalls, 5);  // the picture drawn (3), shown (1), the panel (1)
    EXPECT_FLOAT_EQ(whole.backdropRedrawn, 1.0f);
    EXPECT_NEAR(whole.fill.blended, 2 + 100.0 / (720 * 1280) + 500.0 * 500 / (720 * 1280), 1e-6);
    EXPECT_NEAR(whole.fill.opaque, 1, 1e-6);  // the picture, shown with blending off
    RenderStats still = frame(10, true);
    EXPECT_EQ(still.drawCalls, 2);
    EXPECT_EQ(still.quads, 2);
    EXPECT_FLOAT_EQ(still.backdropRedrawn, 0.0f);
    EXPECT_NEAR(still.fill.blended, 500.0 * 500 / (720 * 1280), 1e-6);
    EXPECT_NEAR(still.fill.opaque, 1, 1e-6);
    // The small quad moves: the floor, it and the dim are drawn again where it was and is.
    RenderStats moved = frame(600, true);
    EXPECT_EQ(moved.drawCalls, 5);
    EXPECT_GT(moved.backdropRedrawn, 0.0f);
    EXPECT_LT(moved.backdropRedrawn, 0.001f);
    // Inside the two 12 x 12 rectangles: the floor and the dim, and the small quad once.
    EXPECT_NEAR(moved.fill.blended, (500.0 * 500 + 2 * 2 * 144 + 100) / (720 * 1280), 1e-6);
    AutoreleasePool::instance().drain();
}

TEST(BackdropFiguresTest, AMarkInsideClippingIsIgnored) {
    CountingRenderer r;
    for (int i = 0; i < 3; ++i) {
        r.beginFrame(Rect(0, 0, 720, 1280), {0, 0, 0, 255});
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 720, 1280));
        r.beginStencilMask(0.5f, false);
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 20, 20));
        r.beginStencilContent();
        r.markBackdrop();
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 720, 1280));
        r.endStencil();
        r.endFrame();
        EXPECT_EQ(r.lastFrameStats().backdrop, RenderStats::Backdrop::None);
    }
}

// --- The GLES2 renderer ----------------------------------------------------------------

constexpr int kW = 64, kH = 128;

// A picture of cells of solid colour, alpha included: 4 x 4 cells of 4 pixels.
Texture* cells(const std::string& name) {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &img.rgba[size_t((y * 16 + x) * 4)];
            p[0] = uint8_t(40 + 50 * (x / 4)), p[1] = uint8_t(30 + 60 * (y / 4));
            p[2] = uint8_t(200 - 40 * ((x + y) / 4)),
            p[3] = uint8_t(120 + 45 * ((x / 4 + y / 4) % 3));
        }
    return Texture::createWithImage(std::move(img), name);
}

class GLBackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = cells("cells");
        makeContext(kW, kH);
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
        AutoreleasePool::instance().drain();
    }
    void makeContext(int w, int h) {
        renderer_.reset();
        context_.reset();
        std::string error;
        context_ = EglContext::create(w, h, GLContextAttrs{}, &error);
        ASSERT_TRUE(context_) << error;
        renderer_ = std::make_unique<GLRenderer>();
        ASSERT_TRUE(renderer_->init(&error)) << error;
        renderer_->setTarget(context_->framebuffer(), w, h);
        width_ = w, height_ = h;
    }

    // Frame `n` of a screen under a panel: an opaque ground (drawn unblended), a floor, a quad
    // sliding right, one spinning, one there on odd frames only (in the spinning one's batch), one
    // in a batch of its own on frame 3 only, an inverted clip cutting a hole in a tinted band, the
    // dim (the mark, when `mark`), then the panel. Returns the pixels.
    std::vector<unsigned char> frame(int n, bool mark) {
        GLRenderer& r = *renderer_;
        r.beginFrame(Rect(0, 0, kW, kH), {12, 24, 36, 255});
        const Texture* t = picture_.get();
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, kW, kH / 2, {90, 60, 30, 255}));
        r.drawQuad(t, BlendMode::Normal, rectQuad(0, 0, kW, kH, {255, 255, 255, 255}));
        r.drawQuad(t, BlendMode::Normal, rectQuad(2.5f + float(n) * 3.3f, 70, 9, 9));
        Quad spin = rectQuad(30, 20, 14, 6, {250, 120, 10, 200});
        const float turn = 0.3f * float(n);
        for (Vertex* v : {&spin.bl, &spin.br, &spin.tl, &spin.tr}) {
            const float x = v->x - 37, y = v->y - 23;
            v->x = 37 + x * std::cos(turn) - y * std::sin(turn);
            v->y = 23 + x * std::sin(turn) + y * std::cos(turn);
        }
        r.drawQuad(nullptr, BlendMode::Normal, spin);
        if (n % 2)
            r.drawQuad(nullptr, BlendMode::Normal, rectQuad(50, 100, 8, 8, {90, 255, 255, 140}));
        if (n == 3) r.drawQuad(t, BlendMode::Additive, rectQuad(40, 90, 12, 20));
        r.beginStencilMask(0.5f, true);
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(8 + float(n), 40, 6, 6));
        r.beginStencilContent();
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 36, kW, 14, {10, 200, 90, 150}));
        r.endStencil();
        r.drawQuad(nullptr, BlendMode::Normal, rectQuad(-5, -5, kW + 10, kH + 10, {4, 7, 16, 170}));
        if (middleFrom_ >= 0 && n >= middleFrom_)
            r.drawQuad(nullptr, BlendMode::Normal, rectQuad(12, 40, 40, 40, {200, 40, 40, 255}));
        if (mark) r.markBackdrop();
        r.drawQuad(t, BlendMode::Normal, rectQuad(16, 30, 32, 60, {255, 255, 255, 230}));
        r.endFrame();
        int w = 0, h = 0;
        std::vector<unsigned char> pixels = r.readPixels(&w, &h);
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return pixels;
    }

    // From this frame on, an opaque quad joins the end of the backdrop (a panel frame's
    // middle once the panel holds still); -1 for never.
    int middleFrom_ = -1;
    RefPtr<Texture> picture_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GLRenderer> renderer_;  // dies before its context
    int width_ = 0, height_ = 0;
};

TEST_F(GLBackdropTest, AKeptBackdropShowsExactlyThePixelsDrawingItAllWould) {
    // The frames drawn without a backdrop first, then with one, through a lost context
    // before frame 9 and a smaller target from frame 13.
    std::vector<std::vector<unsigned char>> expected, shown;
    std::vector<bool> kept;
    for (bool mark : {false, true}) {
        makeContext(kW, kH);
        for (int n = 0; n < 16; ++n) {
            if (n == 9) makeContext(kW, kH);
            if (n == 13) {
                width_ = kW / 2, height_ = kH / 2;
                renderer_->setTarget(context_->framebuffer(), width_, height_);
            }
            (mark ? shown : expected).push_back(frame(n, mark));
            if (mark) kept.push_back(renderer_->showedBackdrop());
        }
    }
    // Drawing into the kept picture may round a blend one level apart from drawing into the
    // screen's own buffer (Mesa's softpipe does, llvmpipe does not); a region left stale or
    // drawn twice differs by far more.
    for (size_t n = 0; n < expected.size(); ++n) {
        ASSERT_EQ(shown[n].size(), expected[n].size()) << "frame " << n;
        int worst = 0;
        for (size_t i = 0; i < shown[n].size(); ++i)
            worst = std::max(worst, std::abs(int(shown[n][i]) - int(expected[n][i])));
        EXPECT_LE(worst, 1) << "frame " << n;
    }
    // Shown on every frame but the one where the batch of frame 3 went again at once:
    // that second change in a row is drawn straight.
    EXPECT_EQ(kept, (std::vector<bool>{true, true, true, true, false, true, true, true, true, true,
                                       true, true, true, true, true, true}));
    EXPECT_EQ(GLRenderer::framesWithGLError(), 0u);
}

TEST_F(GLBackdropTest, AnOpaqueQuadNewAtTheBackdropsEndIsDrawnOverTheKeptPicture) {
    // From frame 7 the backdrop ends in an opaque quad more: the picture keeps showing, and
    // the quad is drawn over it.
    middleFrom_ = 7;
    std::vector<std::vector<unsigned char>> expected, shown;
    std::vector<bool> kept;
    for (bool mark : {false, true}) {
        makeContext(kW, kH);
        for (int n = 0; n < 10; ++n) {
            (mark ? shown : expected).push_back(frame(n, mark));
            if (mark) kept.push_back(renderer_->showedBackdrop());
        }
    }
    for (size_t n = 0; n < expected.size(); ++n) {
        ASSERT_EQ(shown[n].size(), expected[n].size()) << "frame " << n;
        int worst = 0;
        for (size_t i = 0; i < shown[n].size(); ++i)
            worst = std::max(worst, std::abs(int(shown[n][i]) - int(expected[n][i])));
        EXPECT_LE(worst, 1) << "frame " << n;
    }
    EXPECT_EQ(kept,
              (std::vector<bool>{true, true, true, true, false, true, true, true, true, true}));
}

}  // namespace
