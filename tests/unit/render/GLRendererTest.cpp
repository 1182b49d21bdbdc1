// The GLES2 renderer drawing into an EGL off-screen context: projection, texture upload,
// blending, batching and stencil clipping, checked on read-back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

using namespace nv;

namespace {

constexpr int kW = 64, kH = 128;

struct Pixel {
    int r, g, b, a;
};

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override { makeContext(); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    void makeContext() {
        std::string error;
        context_ = EglContext::create(kW, kH, GLContextAttrs{}, &error);
        ASSERT_TRUE(context_) << error;
        renderer_ = std::make_unique<GLRenderer>();
        ASSERT_TRUE(renderer_->init(&error)) << error;
        renderer_->setTarget(context_->framebuffer(), kW, kH);
    }

    // Design space equals pixel space, origin bottom-left.
    void begin(Color4B clear = {0, 0, 0, 255}) { renderer_->beginFrame(Rect(0, 0, kW, kH), clear); }
    void end() {
        renderer_->endFrame();
        int w = 0, h = 0;
        pixels_ = renderer_->readPixels(&w, &h);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // Pixel at design point (x, y), origin bottom-left.
    Pixel at(int x, int y) const {
        size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GLRenderer> renderer_;  // dies before its context
    std::vector<unsigned char> pixels_;
};

Quad rectQuad(float x, float y, float w, float h, Color4B c = {}) {
    Quad q;
    q.bl = {x, y, 0, 1, c};
    q.br = {x + w, y, 1, 1, c};
    q.tl = {x, y + h, 0, 0, c};
    q.tr = {x + w, y + h, 1, 0, c};
    return q;
}

// A picture whose top half is one colour and bottom half another.
Texture* twoToneTexture(Color4B top, Color4B bottom, int size = 8) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color4B c = y < size / 2 ? top : bottom;
            uint8_t* p = &img.rgba[size_t((y * size + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture::createWithImage(std::move(img), "test");
}

#define EXPECT_RGB(p, R, G, B)                                    \
    do {                                                          \
        Pixel p_ = (p);                                           \
        EXPECT_NEAR(p_.r, R, 2) << "g=" << p_.g << " b=" << p_.b; \
        EXPECT_NEAR(p_.g, G, 2) << "r=" << p_.r << " b=" << p_.b; \
        EXPECT_NEAR(p_.b, B, 2) << "r=" << p_.r << " g=" << p_.g; \
    } while (0)

TEST_F(GLRendererTest, SolidQuadLandsWhereTheDesignRectMapsIt) {
    begin({10, 20, 30, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(8, 16, 16, 32, {255, 0, 0, 255}));
    end();
    EXPECT_RGB(at(10, 20), 255, 0, 0);
    EXPECT_RGB(at(23, 47), 255, 0, 0);
    EXPECT_RGB(at(30, 20), 10, 20, 30);  // right of it
    EXPECT_RGB(at(10, 50), 10, 20, 30);  // above it
    EXPECT_EQ(at(0, 0).a, 255);          // opaque clear stays opaque
}

TEST_F(GLRendererTest, VisibleRectOffsetAndScaleMoveTheProjection) {
    // Showing design (100..164, 200..456) in a 64x128 target: half scale vertically.
    renderer_->beginFrame(Rect(100, 200, 64, 256), {0, 0, 0, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(100, 200, 32, 128, {0, 255, 0, 255}));
    end();
    EXPECT_RGB(at(5, 5), 0, 255, 0);
    EXPECT_RGB(at(30, 60), 0, 255, 0);
    EXPECT_RGB(at(40, 5), 0, 0, 0);
    EXPECT_RGB(at(5, 70), 0, 0, 0);
}

TEST_F(GLRendererTest, TextureTopRowIsDrawnAtTheTopAndTintMultiplies) {
    RefPtr<Texture> tex = twoToneTexture({255, 0, 0, 255}, {0, 0, 255, 255});
    begin();
    renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 32, 64));
    renderer_->drawQuad(tex.get(), BlendMode::Normal,
                        rectQuad(32, 0, 32, 64, {255, 255, 255, 255}));
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 64, 64, 64, {255, 255, 255, 255}));
    renderer_->drawQuad(tex.get(), BlendMode::Normal,
                        rectQuad(0, 64, 32, 64, {128, 255, 255, 255}));
    end();
    EXPECT_RGB(at(10, 55), 255, 0, 0);   // top half of the picture
    EXPECT_RGB(at(10, 8), 0, 0, 255);    // bottom half
    EXPECT_RGB(at(10, 120), 128, 0, 0);  // red tinted to half
    EXPECT_NE(tex->glHandle, 0u);
    EXPECT_EQ(tex->generation, GLRenderer::contextGeneration());
}

TEST_F(GLRendererTest, LargePictureGoesUpInStripsAndItsFramesAreHeldUntilItIsWhole) {
    // A renderer made after another one starts as in a context that replaced a lost one
    // (everything at once): one frame shown ends that.
    renderer_->setSpreadUploads(true);
    begin({0, 0, 0, 255});
    end();
    // 1024 x 2560, 10 MB: red, with its last 512 rows green; a strip is 1024 rows.
    Image img{1024, 2560, std::vector<uint8_t>(size_t(1024) * 2560 * 4, 255)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const bool bottom = i / 4 / 1024 >= 2048;
        img.rgba[i] = bottom ? 0 : 255;
        img.rgba[i + 1] = bottom ? 255 : 0;
        img.rgba[i + 2] = 0;
    }
    RefPtr<Texture> tex = Texture::createWithImage(std::move(img), "tall");
    std::vector<bool> drawn;
    size_t total = 0;
    for (int frame = 0; frame < 3; ++frame) {
        begin({0, 0, 90, 255});
        renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, kW, kH));
        end();
        drawn.push_back(renderer_->lastFrameStats().drawn);
        EXPECT_LE(renderer_->lastFrameStats().uploadedBytes, GLRenderer::kUploadBudget);
        total += renderer_->lastFrameStats().uploadedBytes;
        // A held frame leaves the previous one as it was: never half of this one.
        if (!drawn.back()) EXPECT_RGB(at(10, 5), 0, 0, 0);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(total, size_t(1024) * 2560 * 4);
    EXPECT_RGB(at(10, 120), 255, 0, 0);
    EXPECT_RGB(at(10, 5), 0, 255, 0);  // from the last strip
}

TEST_F(GLRendererTest, BlendModesMixWithWhatIsBelow) {
    renderer_->setCountFill(true);
    begin({0, 0, 100, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 32, 64, {200, 0, 0, 128}));
    renderer_->drawQuad(nullptr, BlendMode::Additive, rectQuad(32, 0, 32, 64, {200, 0, 0, 128}));
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 64, 64, 64, {0, 200, 0, 255}));
    renderer_->drawQuad(nullptr, BlendMode::Additive, rectQuad(0, 64, 64, 64, {0, 0, 200, 255}));
    end();
    EXPECT_RGB(at(10, 10), 100, 0, 50);    // over: half red, half blue
    EXPECT_RGB(at(40, 10), 100, 0, 100);   // add: blue kept, half red added
    EXPECT_RGB(at(10, 100), 0, 200, 200);  // add on an opaque quad of the same batch
    EXPECT_EQ(at(10, 10).a, 255);
    EXPECT_EQ(at(40, 10).a, 255);
    // One blend function draws both kinds: a burst of additive quads among normal ones
    // does not split the batch. The opaque green half of the screen draws apart, with
    // blending off, and the blue added over it blends again.
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
    EXPECT_DOUBLE_EQ(renderer_->lastFrameStats().fill.opaque, 0.5);
}

// A white sprite whose clear border is stored as transparent black, stretched so the
// filter blends across the edge: the edge must fade white over the background, never go
// darker than the background (no dark fringe).
TEST_F(GLRendererTest, StretchedEdgesFadeWithoutDarkFringes) {
    Image img;
    img.width = 4;
    img.height = 1;
    img.rgba = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
    RefPtr<Texture> tex = Texture::createWithImage(std::move(img), "edge");
    begin({128, 128, 128, 255});
    renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 64, 16));
    end();
    for (int x = 0; x < 64; ++x) {
        Pixel p = at(x, 8);
        EXPECT_GE(p.r, 127) << "x=" << x;
        EXPECT_EQ(p.r, p.b) << "x=" << x;
    }
    EXPECT_NEAR(at(32, 8).r, 255, 2);
}

TEST_F(GLRendererTest, OneAtlasDrawsFiveHundredSpritesInOneCall) {
    RefPtr<Texture> atlas = twoToneTexture({255, 255, 255, 255}, {255, 0, 0, 255});
    std::vector<Quad> quads;
    for (int i = 0; i < 500; ++i) quads.push_back(rectQuad(float(i % 60), float(i / 60) * 8, 4, 4));
    begin();
    for (const Quad& q : quads) renderer_->drawQuad(atlas.get(), BlendMode::Normal, q);
    end();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer_->lastFrameStats().quads, 500);
}

TEST_F(GLRendererTest, TextureFromAnEarlierContextIsUploadedAgain) {
    RefPtr<Texture> tex = twoToneTexture({0, 255, 0, 255}, {0, 255, 0, 255});
    begin();
    renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 8, 8));
    end();
    unsigned firstGeneration = tex->generation;
    EXPECT_RGB(at(4, 4), 0, 255, 0);

    // The phone loses its context on pause; here a fresh context stands in for that.
    renderer_.reset();
    context_.reset();
    makeContext();
    EXPECT_NE(GLRenderer::contextGeneration(), firstGeneration);
    begin();
    renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 8, 8));
    end();
    EXPECT_EQ(tex->generation, GLRenderer::contextGeneration());
    EXPECT_RGB(at(4, 4), 0, 255, 0);
}

// Pixels made at run time show over the picture's own from its top-left corner, in this
// context and again in the next one, where the picture goes up anew; a later overwrite
// takes the earlier one's place.
TEST_F(GLRendererTest, OverwrittenPixelsShowInPlaceOfThePicturesOwnAfterEveryUpload) {
    RefPtr<Texture> tex = twoToneTexture({255, 0, 0, 255}, {0, 0, 255, 255});
    auto solid = [](int w, int h, Color4B c) {
        Image img{w, h, std::vector<uint8_t>(size_t(w * h * 4))};
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            img.rgba[i] = c.r, img.rgba[i + 1] = c.g, img.rgba[i + 2] = c.b, img.rgba[i + 3] = c.a;
        return img;
    };
    tex->overwritePixels(solid(4, 20, {0, 255, 0, 255}));  // taller than the picture: cut
    auto drawAt = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            begin();
            renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 16, 16));
            end();
        }
    };
    auto expectLeftGreen = [&] {
        EXPECT_RGB(at(3, 12), 0, 255, 0);
        EXPECT_RGB(at(3, 3), 0, 255, 0);
        EXPECT_RGB(at(12, 12), 255, 0, 0);
        EXPECT_RGB(at(12, 3), 0, 0, 255);
    };
    drawAt(1);
    expectLeftGreen();
    renderer_.reset();
    context_.reset();
    makeContext();
    drawAt(2);
    expectLeftGreen();
    tex->overwritePixels(solid(4, 8, {255, 255, 255, 255}));
    drawAt(1);
    EXPECT_RGB(at(3, 12), 255, 255, 255);
    EXPECT_RGB(at(12, 12), 255, 0, 0);
    ASSERT_EQ(tex->overwrites.size(), 1u);
}

TEST_F(GLRendererTest, PictureBeyondTheGpuLimitLogsOnceAndDrawsBlank) {
    Image huge;
    huge.width = 16385;  // above llvmpipe's and every phone's limit
    huge.height = 1;
    huge.rgba.assign(size_t(huge.width) * 4, 0);
    RefPtr<Texture> tex = Texture::createWithImage(std::move(huge), "huge.png");
    int errorsBefore = errorCount();
    for (int frame = 0; frame < 2; ++frame) {
        begin();
        renderer_->drawQuad(tex.get(), BlendMode::Normal, rectQuad(0, 0, 16, 16, {0, 200, 0, 255}));
        end();
    }
    EXPECT_EQ(errorCount() - errorsBefore, 1);
    EXPECT_RGB(at(8, 8), 0, 200, 0);
}

// Both ways of getting a context give a frame with a working stencil. Without a window
// system the default display is Mesa's surfaceless one, chosen through EGL_PLATFORM, so
// the pbuffer path is exercised here too.
TEST(EglContext, SurfacelessAndPbufferContextsBothRenderWithStencil) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("EGL_PLATFORM", "surfaceless", 0);
    for (auto platform : {EglContext::Platform::Surfaceless, EglContext::Platform::Pbuffer}) {
        std::string error;
        auto context = EglContext::create(32, 32, GLContextAttrs{}, &error, platform);
        ASSERT_TRUE(context) << error;
        EXPECT_EQ(context->platform(),
                  platform == EglContext::Platform::Surfaceless ? "surfaceless" : "pbuffer");
        GLRenderer renderer;
        ASSERT_TRUE(renderer.init(&error)) << error;
        renderer.setTarget(context->framebuffer(), 32, 32);
        renderer.beginFrame(Rect(0, 0, 32, 32), {0, 0, 0, 255});
        renderer.beginStencilMask(1.0f, true);
        renderer.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 16, 32));
        renderer.beginStencilContent();
        renderer.drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 32, 32, {255, 0, 0, 255}));
        renderer.endStencil();
        renderer.endFrame();
        int w, h;
        std::vector<unsigned char> px = renderer.readPixels(&w, &h);
        ASSERT_EQ(px.size(), 32u * 32u * 4u);
        EXPECT_EQ(px[(16 * 32 + 4) * 4], 0);     // masked-out left half
        EXPECT_EQ(px[(16 * 32 + 28) * 4], 255);  // drawn right half
    }
}

// A hole: the mask is a picture opaque only in its top half; the inverted content must
// cover everything except that half.
TEST_F(GLRendererTest, InvertedStencilMaskLeavesAHoleWhereTheMaskIsOpaque) {
    RefPtr<Texture> mask = twoToneTexture({255, 255, 255, 255}, {255, 255, 255, 0});
    begin({0, 0, 0, 255});
    renderer_->beginStencilMask(0.5f, true);
    renderer_->drawQuad(mask.get(), BlendMode::Normal, rectQuad(16, 32, 32, 64));
    renderer_->beginStencilContent();
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 64, 128, {0, 0, 255, 255}));
    renderer_->endStencil();
    end();
    EXPECT_RGB(at(30, 80), 0, 0, 0);    // inside the opaque half: the hole
    EXPECT_RGB(at(30, 40), 0, 0, 255);  // transparent half of the mask: drawn
    EXPECT_RGB(at(5, 5), 0, 0, 255);    // outside the mask: drawn
    EXPECT_RGB(at(5, 120), 0, 0, 255);
    EXPECT_FALSE(renderer_->stencilDepth());
}

TEST_F(GLRendererTest, NestedAndSiblingStencilsClipIndependently) {
    begin({0, 0, 0, 255});
    // Outer: only the left half. Inner (inverted): cut the bottom quarter out of it.
    renderer_->beginStencilMask(1.0f, false);
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 32, 128));
    renderer_->beginStencilContent();
    renderer_->beginStencilMask(1.0f, true);
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 64, 32));
    renderer_->beginStencilContent();
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 64, 128, {255, 0, 0, 255}));
    renderer_->endStencil();
    renderer_->endStencil();
    // A sibling at the same depth starts from a clear bit: only the top strip.
    renderer_->beginStencilMask(1.0f, false);
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 112, 64, 16));
    renderer_->beginStencilContent();
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 64, 128, {0, 255, 0, 255}));
    renderer_->endStencil();
    // Unclipped again.
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(60, 60, 4, 4, {255, 255, 255, 255}));
    end();
    EXPECT_RGB(at(10, 60), 255, 0, 0);   // left half above the cut
    EXPECT_RGB(at(10, 10), 0, 0, 0);     // cut out by the inner level
    EXPECT_RGB(at(50, 60), 0, 0, 0);     // outside the outer level
    EXPECT_RGB(at(50, 120), 0, 255, 0);  // sibling strip
    EXPECT_RGB(at(10, 120), 0, 255, 0);
    EXPECT_RGB(at(62, 62), 255, 255, 255);
}

TEST_F(GLRendererTest, FramesWithSubmissionOffCountTheSameAndLeaveTheLastPicture) {
    begin({0, 0, 0, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 8, 8, {255, 0, 0, 255}));
    end();
    RenderStats drawn = renderer_->lastFrameStats();

    renderer_->setSubmitEnabled(false);
    begin({0, 0, 255, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 8, 8, {0, 255, 0, 255}));
    renderer_->beginStencilMask(1.0f, false);
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 4, 4));
    renderer_->beginStencilContent();
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 8, 8));
    renderer_->endStencil();
    end();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, drawn.drawCalls + 2);
    EXPECT_RGB(at(4, 4), 255, 0, 0);  // still the last rasterised frame
    EXPECT_RGB(at(30, 30), 0, 0, 0);

    renderer_->setSubmitEnabled(true);
    begin({0, 0, 255, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, 8, 8, {0, 255, 0, 255}));
    end();
    EXPECT_RGB(at(4, 4), 0, 255, 0);
    EXPECT_RGB(at(30, 30), 0, 0, 255);
}

TEST_F(GLRendererTest, MasksNestedPastTheLastStencilBitNeverShow) {
    begin({0, 0, 0, 255});
    for (int level = 0; level <= GLRenderer::kMaxStencilDepth; ++level) {
        renderer_->beginStencilMask(1.0f, false);
        // Each mask shrinks from the top; the one past the last bit would cover all.
        float h = level < GLRenderer::kMaxStencilDepth ? float(kH - level * 8) : float(kH);
        renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, kW, h, {255, 0, 0, 255}));
        renderer_->beginStencilContent();
    }
    // The content covers the left half only, so a mask drawn in colour would show right.
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, kW / 2, kH, {0, 0, 255, 255}));
    for (int level = 0; level <= GLRenderer::kMaxStencilDepth; ++level) renderer_->endStencil();
    end();
    int innermostTop = kH - (GLRenderer::kMaxStencilDepth - 1) * 8;
    EXPECT_RGB(at(10, innermostTop - 4), 0, 0, 255);  // inside every real level
    EXPECT_RGB(at(10, innermostTop + 4), 0, 0, 0);    // clipped
    EXPECT_RGB(at(50, innermostTop - 4), 0, 0, 0);    // no red from any mask
    EXPECT_RGB(at(50, kH - 2), 0, 0, 0);
}

TEST_F(GLRendererTest, ReadPixelsGivesRowsTopToBottom) {
    begin({0, 0, 0, 255});
    renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, kH - 1, 1, 1, {255, 255, 0, 255}));
    end();
    EXPECT_EQ(pixels_[0], 255);  // first bytes: the top-left pixel
    EXPECT_EQ(pixels_[1], 255);
    EXPECT_EQ(pixels_[2], 0);
}

// Pictures from files hold no decoded pixels once the GPU has them; after the context is
// lost and a new one made, the same renderer starts in it without touching the old
// names, reads each picture's file again and draws it as before, with no GL error. A
// file gone by then is named once and the picture draws blank; pictures made in memory
// keep their pixels and redraw from them.
TEST_F(GLRendererTest, AfterAContextLossPicturesAreReadAgainAndDrawTheSame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(NV_BINARY_DIR) / "test-out" / "context-loss";
    fs::create_directories(dir);
    auto& files = FileUtils::getInstance();
    std::vector<std::string> savedRoots = files.getResourceRoots();
    std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setResourceRoots({dir.string()});
    files.setSearchPaths({""});
    std::vector<std::string> errors;
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    std::string error;
    for (const char* name : {"kept.png", "gone.png"}) {
        RefPtr<Texture> tone = twoToneTexture({255, 0, 0, 255}, {0, 0, 255, 255});
        ASSERT_TRUE(tone->image().savePng((dir / name).string(), &error)) << error;
    }
    TextureCache& cache = TextureCache::getInstance();
    Texture* kept = cache.addImage("kept.png");
    Texture* gone = cache.addImage("gone.png");
    RefPtr<Texture> made = twoToneTexture({0, 255, 0, 255}, {0, 255, 0, 255});
    EXPECT_EQ(kept->pixelBytes(), 0u);  // only the size until it is drawn
    EXPECT_EQ(kept->width(), 8);

    auto drawAll = [&] {
        begin();
        renderer_->drawQuad(kept, BlendMode::Normal, rectQuad(0, 0, 16, 64));
        renderer_->drawQuad(gone, BlendMode::Normal, rectQuad(16, 0, 16, 64));
        renderer_->drawQuad(made.get(), BlendMode::Normal, rectQuad(32, 0, 16, 64));
        end();
    };
    const unsigned errorFrames = GLRenderer::framesWithGLError();
    drawAll();
    EXPECT_RGB(at(8, 50), 255, 0, 0);
    EXPECT_RGB(at(24, 10), 0, 0, 255);
    EXPECT_EQ(kept->pixelBytes(), 0u);
    EXPECT_GT(made->pixelBytes(), 0u);

    fs::remove(dir / "gone.png");
    // The context goes away under the renderer, as a phone takes it from a paused app.
    context_.reset();
    context_ = EglContext::create(kW, kH, GLContextAttrs{}, &error);
    ASSERT_TRUE(context_) << error;
    ASSERT_TRUE(renderer_->init(&error)) << error;
    renderer_->setTarget(context_->framebuffer(), kW, kH);
    for (int frame = 0; frame < 2; ++frame) drawAll();
    EXPECT_RGB(at(8, 50), 255, 0, 0);
    EXPECT_RGB(at(8, 10), 0, 0, 255);
    EXPECT_RGB(at(24, 10), 255, 255, 255);  // blank: its vertex colour only
    EXPECT_RGB(at(40, 10), 0, 255, 0);
    EXPECT_EQ(kept->generation, GLRenderer::contextGeneration());
    EXPECT_EQ(GLRenderer::framesWithGLError(), errorFrames);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gone.png"), std::string::npos) << errors[0];

    setLogSink(nullptr);
    cache.removeTextureForKey("kept.png");
    cache.removeTextureForKey("gone.png");
    files.setResourceRoots(savedRoots);
    files.setSearchPaths(savedPaths);
}

}  // namespace

namespace {

TEST_F(GLRendererTest, PreloadedPictureGoesUpBehindOtherFramesAndDrawsWithoutAHeldFrame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(NV_BINARY_DIR) / "test-out" / "preload";
    fs::create_directories(dir);
    auto& files = FileUtils::getInstance();
    std::vector<std::string> savedRoots = files.getResourceRoots();
    std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setResourceRoots({dir.string()});
    files.setSearchPaths({""});
    // 1024 x 1536 blue, 6 MB on the GPU: more than one frame's budget.
    Image img{1024, 1536, std::vector<uint8_t>(size_t(1024) * 1536 * 4, 255)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = 0;
    std::string error;
    ASSERT_TRUE(img.savePng((dir / "next.png").string(), &error)) << error;
    renderer_->setSpreadUploads(true);
    begin();
    end();

    TextureCache& cache = TextureCache::getInstance();
    RefPtr<Texture> next = cache.addImage("next.png");
    const uint64_t decodesHere = Image::decodesOffWorker();
    renderer_->preload(next.get());
    const unsigned held = renderer_->heldFrames();
    for (int frame = 0; frame < 3; ++frame) {
        begin();
        renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(0, 0, kW, kH, {90, 0, 0, 255}));
        end();
        EXPECT_TRUE(renderer_->lastFrameStats().drawn);
        EXPECT_LE(renderer_->lastFrameStats().uploadedBytes, GLRenderer::kUploadBudget);
    }
    EXPECT_EQ(renderer_->preloadCount(), 0u);
    EXPECT_EQ(next->uploadedRows, 1536);
    EXPECT_EQ(next->pixelBytes(), 0u);  // the decoded pixels went once the GPU held them
    EXPECT_EQ(Image::decodesOffWorker(), decodesHere);  // the worker decoded it
    // Its file has an alpha channel: not opaque, two bytes a pixel in a 16-bit format.
    const TextureCache::GpuMemory memory = cache.gpuMemory();
    EXPECT_GE(memory.rgba8888, size_t(1024) * 1536 * 4);
    EXPECT_EQ(memory.opaque, 0u);
    EXPECT_EQ(memory.sixteenBit * 2, memory.rgba8888);

    begin();
    renderer_->drawQuad(next.get(), BlendMode::Normal, rectQuad(0, 0, kW, kH));
    end();
    EXPECT_TRUE(renderer_->lastFrameStats().drawn);
    EXPECT_EQ(renderer_->lastFrameStats().uploadedBytes, 0u);
    EXPECT_EQ(renderer_->heldFrames(), held);
    EXPECT_RGB(at(10, 10), 0, 0, 255);

    cache.removeTextureForKey("next.png");
    files.setResourceRoots(savedRoots);
    files.setSearchPaths(savedPaths);
}

// A rectangle clip lets through exactly the pixels a stencil mask of that rectangle does,
// on a scaled view, with edges between pixel centres, inside a stencil clip and around one.
TEST_F(GLRendererTest, RectangleClipLetsThroughWhatAStencilMaskOfItWould) {
    const Rect view(10, 20, kW * 1.5f, kH * 1.5f);
    auto draw = [&](const Rect& area, bool rect) {
        renderer_->beginFrame(view, {0, 0, 0, 255});
        renderer_->drawQuad(nullptr, BlendMode::Normal,
                            rectQuad(10, 20, 60, 150, {40, 40, 40, 255}));
        renderer_->beginStencilMask(0.0f, true);
        renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(40, 60, 9.3f, 11.7f));
        renderer_->beginStencilContent();
        if (rect) {
            renderer_->beginClipRect(area);
        } else {
            renderer_->beginStencilMask(0.0f, false);
            renderer_->drawQuad(
                nullptr, BlendMode::Normal,
                rectQuad(area.minX(), area.minY(), area.size.width, area.size.height));
            renderer_->beginStencilContent();
        }
        renderer_->drawQuad(nullptr, BlendMode::Normal,
                            rectQuad(10, 20, 100, 200, {250, 120, 30, 200}));
        renderer_->beginStencilMask(0.0f, false);
        renderer_->drawQuad(nullptr, BlendMode::Normal, rectQuad(30, 30, 30, 80));
        renderer_->beginStencilContent();
        renderer_->drawQuad(nullptr, BlendMode::Normal,
                            rectQuad(10, 20, 100, 200, {0, 90, 255, 255}));
        renderer_->endStencil();
        rect ? renderer_->endClipRect() : renderer_->endStencil();
        renderer_->endStencil();
        renderer_->drawQuad(nullptr, BlendMode::Normal,
                            rectQuad(20, 100, 50, 40, {0, 255, 0, 120}));
        end();
        return pixels_;
    };
    for (const Rect& area : {Rect(22.1f, 37.4f, 41.3f, 77.9f), Rect(12, 24, 30, 60),
                             Rect(50.2f, 90.6f, 100, 100), Rect(30, 40, 0.2f, 50)}) {
        const std::vector<unsigned char> stencil = draw(area, false);
        EXPECT_EQ(draw(area, true), stencil)
            << area.minX() << " " << area.minY() << " " << area.size.width;
        EXPECT_LE(renderer_->lastFrameStats().drawCalls, 6);
    }
}

}  // namespace
