// Pictures packed into atlases: the frame table's checks, names resolved to frames of one
// atlas texture (sizes, texture coordinates, one batch), and the picture's own file
// when the atlas cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/FrameTable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

using namespace nv;

namespace {

TEST(FrameTable, ReadsFramesOfEveryAtlas) {
    FrameTable table;
    std::string error;
    ASSERT_TRUE(parseFrameTable(R"({"atlases": [
        {"file": "atlas/a.png", "size": [64, 32], "frames": {"p/one.png": [2, 2, 10, 20]}},
        {"file": "atlas/b.png", "size": [16, 16], "frames": {"p/two.png": [0, 0, 16, 16]}}]})",
                                &table, &error))
        << error;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table["p/one.png"].atlas, "atlas/a.png");
    EXPECT_EQ(table["p/one.png"].rect.maxX(), 12);
    EXPECT_EQ(table["p/one.png"].rect.maxY(), 22);
    EXPECT_EQ(table["p/two.png"].atlas, "atlas/b.png");
}

TEST(FrameTable, MarksTheFramesItListsAsOpaque) {
    FrameTable table;
    std::string error;
    ASSERT_TRUE(parseFrameTable(R"({"atlases": [{"file": "a.png", "size": [16, 16],
        "frames": {"bg.png": [0, 0, 8, 8], "icon.png": [8, 8, 8, 8]}, "opaque": ["bg.png"]}]})",
                                &table, &error))
        << error;
    EXPECT_TRUE(table["bg.png"].opaque);
    EXPECT_FALSE(table["icon.png"].opaque);
}

TEST(FrameTable, ReadsCopiesOfPicturesFramedElsewhere) {
    FrameTable table;
    std::string error;
    // The copy's atlas comes first: copies are matched once every frame is known.
    ASSERT_TRUE(parseFrameTable(R"({"atlases": [
        {"file": "b.png", "size": [16, 16], "frames": {}, "copies": {"p.png": [4, 4, 2, 3]}},
        {"file": "a.png", "size": [8, 8], "frames": {"p.png": [0, 0, 2, 3]}}]})",
                                &table, &error))
        << error;
    ASSERT_EQ(table["p.png"].copies.size(), 1u);
    EXPECT_EQ(table["p.png"].copies[0].atlas, "b.png");
    EXPECT_EQ(table["p.png"].copies[0].rect, Rect(4, 4, 2, 3));
}

TEST(FrameTable, RefusesDamagedTablesWhole) {
    const char* atlasB = R"({"file": "b.png", "size": [8, 8], "frames": {"p.png": [0, 0, 8, 8]}})";
    struct Case {
        std::string text, fault;
    } cases[] = {
        {"{\"atlases\": [", "not a JSON document"},
        {"{\"frames\": {}}", "\"atlases\" must be an array"},
        {R"({"atlases": [{"size": [8, 8], "frames": {}}]})", "without a \"file\""},
        {R"({"atlases": [{"file": "a.png", "size": [8], "frames": {}}]})", "\"size\""},
        {R"({"atlases": [{"file": "a.png", "size": [8, -8], "frames": {}}]})", "\"size\""},
        {R"({"atlases": [{"file": "a.png", "size": [8, 8]}]})", "\"frames\""},
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {"p.png": [4, 0, 5, 8]}}]})",
         "frame p.png is not a rectangle inside"},
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {"p.png": [0, 0, 0, 8]}}]})",
         "frame p.png"},
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {"p.png": [0.5, 0, 1, 1]}}]})",
         "frame p.png"},
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {"p.png": [0, 0, 1]}}]})",
         "frame p.png"},
        {std::string(R"({"atlases": [)") + atlasB + "," + atlasB + "]}", "in two atlases"},
        // Copies: of no framed picture, in the picture's own atlas, of another size.
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {},
             "copies": {"p.png": [0, 0, 8, 8]}}]})",
         "copy p.png"},
        {R"({"atlases": [{"file": "b.png", "size": [8, 8], "frames": {"p.png": [0, 0, 4, 4]},
             "copies": {"p.png": [4, 4, 4, 4]}}]})",
         "copy p.png"},
        {std::string(R"({"atlases": [)") + atlasB +
             R"(, {"file": "c.png", "size": [8, 8], "frames": {}, "copies": {"p.png": [0, 0, 4, 8]}}]})",
         "copy p.png"},
        // "opaque": not a list, or naming no frame of its own atlas.
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {}, "opaque": "p.png"}]})",
         "\"opaque\" must be an array"},
        {std::string(R"({"atlases": [)") + atlasB +
             R"(, {"file": "c.png", "size": [8, 8], "frames": {}, "opaque": ["p.png"]}]})",
         "\"opaque\" names \"p.png\""},
        // "inner": a rectangle inside a frame of its own atlas.
        {R"({"atlases": [{"file": "a.png", "size": [8, 8], "frames": {"p.png": [0, 0, 4, 4]},
             "inner": {"p.png": [1, 1, 4, 2]}}]})",
         "\"inner\" of p.png"},
        {std::string(R"({"atlases": [)") + atlasB +
             R"(, {"file": "c.png", "size": [8, 8], "frames": {}, "inner": {"p.png": [0, 0, 2, 2]}}]})",
         "\"inner\" of p.png"},
    };
    for (const Case& c : cases) {
        FrameTable table;
        std::string error;
        EXPECT_FALSE(parseFrameTable(c.text, &table, &error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(table.empty()) << c.text;
    }
}

// Records every batch as the back end would get it.
class BatchLog : public Renderer {
public:
    struct Batch {
        const Texture* texture;
        std::vector<Quad> quads;
        bool opaque = false;  // drawn with blending off
    };
    std::vector<Batch> batches;

protected:
    void submitBatch(const Texture* texture, BlendMode, const Quad* quads, size_t count) override {
        batches.push_back({texture, std::vector<Quad>(quads, quads + count), submittingOpaque()});
    }
    void applyStencil(const std::vector<StencilState>&) override {}
};

// Solid colour pictures saved as PNG.
void savePicture(const std::filesystem::path& file, int w, int h,
                 const std::vector<std::pair<Rect, Color4B>>& areas) {
    Image img{w, h, std::vector<uint8_t>(size_t(w * h * 4), 0)};
    for (const auto& [r, c] : areas)
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                uint8_t* p = &img.rgba[size_t((y * w + x) * 4)];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(img.savePng(file.string(), &error)) << error;
}

// A content folder with a 64 x 32 atlas holding a 10 x 20 red picture at (2, 2) and a
// 20 x 10 half-transparent green one at (20, 4), their own files beside it, and the table.
class AtlasFrames : public ::testing::Test {
public:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("nv_atlas_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        writeFixture();
        auto& fu = FileUtils::getInstance();
        savedRoots = fu.getResourceRoots();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoots({dir.string()});
        fu.setSearchPaths({""});
        TextureCache::getInstance().removeAllTextures();
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        // What the test made is released as at the end of a frame, then the cache's share.
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        auto& fu = FileUtils::getInstance();
        fu.setResourceRoots(savedRoots);
        fu.setSearchPaths(savedPaths);
        std::filesystem::remove_all(dir);
    }
    void writeFixture() {
        std::filesystem::remove_all(dir);
        const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 128}, blue{0, 0, 255, 255};
        savePicture(dir / "atlas/ui.png", 64, 32,
                    {{Rect(2, 2, 10, 20), red}, {Rect(20, 4, 20, 10), green}});
        savePicture(dir / "p/red.png", 10, 20, {{Rect(0, 0, 10, 20), red}});
        savePicture(dir / "p/green.png", 20, 10, {{Rect(0, 0, 20, 10), green}});
        savePicture(dir / "p/loose.png", 4, 4, {{Rect(0, 0, 4, 4), blue}});
        // A panel's atlas: its own 8 x 8 picture and a copy of the red one.
        savePicture(dir / "atlas/panel.png", 32, 32,
                    {{Rect(0, 0, 8, 8), blue}, {Rect(12, 2, 10, 20), red}});
        savePicture(dir / "p/panel.png", 8, 8, {{Rect(0, 0, 8, 8), blue}});
        writeTable(R"({"atlases": [{"file": "atlas/ui.png", "size": [64, 32], "frames": {
            "p/red.png": [2, 2, 10, 20], "p/green.png": [20, 4, 20, 10]}},
            {"file": "atlas/panel.png", "size": [32, 32], "frames": {"p/panel.png": [0, 0, 8, 8]},
             "copies": {"p/red.png": [12, 2, 10, 20]}}]})");
    }
    void writeTable(const std::string& text) { std::ofstream(dir / "atlases.json") << text; }

    std::filesystem::path dir;
    std::vector<std::string> savedRoots, savedPaths;
    std::vector<std::string> errors;
};

TEST_F(AtlasFrames, NamesResolveToFramesOfOneAtlas) {
    Texture* red = TextureCache::getInstance().addImage("p/red.png");
    Texture* green = TextureCache::getInstance().addImage("p/green.png");
    ASSERT_NE(red->atlas(), nullptr);
    EXPECT_EQ(red->atlas(), green->atlas());
    EXPECT_EQ(red->atlas()->name(), "atlas/ui.png");
    // Sizes are the picture's own.
    EXPECT_EQ(red->width(), 10);
    EXPECT_EQ(red->height(), 20);
    EXPECT_EQ(green->width(), 20);
    EXPECT_EQ(green->height(), 10);
    // A picture the table does not name is read from its own file.
    Texture* loose = TextureCache::getInstance().addImage("p/loose.png");
    EXPECT_EQ(loose->atlas(), nullptr);
    EXPECT_EQ(loose->width(), 4);
    EXPECT_FALSE(loose->isPlaceholder());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AtlasFrames, FramesTheTableListsAsOpaqueAreOpaque) {
    writeTable(R"({"atlases": [{"file": "atlas/ui.png", "size": [64, 32], "frames": {
        "p/red.png": [2, 2, 10, 20], "p/green.png": [20, 4, 20, 10]}, "opaque": ["p/red.png"]}]})");
    TextureCache::getInstance().removeAllTextures();
    EXPECT_TRUE(TextureCache::getInstance().addImage("p/red.png")->opaque());
    EXPECT_FALSE(TextureCache::getInstance().addImage("p/green.png")->opaque());
    // A lone picture saved with an alpha channel is not, whatever its pixels.
    EXPECT_FALSE(TextureCache::getInstance().addImage("p/loose.png")->opaque());
}

TEST_F(AtlasFrames, SpritesOfOneAtlasDrawInOneBatchFromTheirRectangles) {
    RefPtr<Sprite> red = Sprite::create("p/red.png");
    // Half of the green picture: its right half, flipped.
    RefPtr<Sprite> green = Sprite::create("p/green.png", Rect(10, 0, 10, 10));
    green->setFlippedX(true);
    BatchLog renderer;
    renderer.beginFrame(Rect(0, 0, 100, 100), {});
    red->draw(renderer, Affine(), 255, {255, 255, 255});
    green->draw(renderer, Affine(), 255, {255, 255, 255});
    renderer.endFrame();
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].texture->name(), "atlas/ui.png");
    const std::vector<Quad>& q = renderer.batches[0].quads;
    ASSERT_EQ(q.size(), 2u);
    // Red: atlas pixels (2, 2)-(12, 22) of 64 x 32; v runs down from the top row.
    EXPECT_FLOAT_EQ(q[0].tl.u, 2.0f / 64);
    EXPECT_FLOAT_EQ(q[0].tl.v, 2.0f / 32);
    EXPECT_FLOAT_EQ(q[0].br.u, 12.0f / 64);
    EXPECT_FLOAT_EQ(q[0].br.v, 22.0f / 32);
    // Green's right half is atlas x 30..40, flipped: the left corners show x = 40.
    EXPECT_FLOAT_EQ(q[1].tl.u, 40.0f / 64);
    EXPECT_FLOAT_EQ(q[1].tr.u, 30.0f / 64);
    EXPECT_FLOAT_EQ(q[1].tl.v, 4.0f / 32);
    EXPECT_FLOAT_EQ(q[1].bl.v, 14.0f / 32);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1);
}

TEST_F(AtlasFrames, AStillPanelFramesOpaqueMiddleDrawsUnblendedInItsBackdrop) {
    // Green (20 x 10) as a panel frame with an opaque middle of 14 x 6 texels at (3, 2).
    writeTable(R"({"atlases": [{"file": "atlas/ui.png", "size": [64, 32], "frames": {
        "p/red.png": [2, 2, 10, 20], "p/green.png": [20, 4, 20, 10]},
        "inner": {"p/green.png": [3, 2, 14, 6]}}]})");
    TextureCache::getInstance().removeAllTextures();
    RefPtr<Sprite> frame = Sprite::create("p/green.png");
    RefPtr<Sprite> red = Sprite::create("p/red.png");
    BatchLog renderer;
    // A dim, the mark, the frame (scaled by `scale`), and a button over it; `second` adds
    // another panel's dim and mark on top.
    auto draw = [&](float scale, bool second) {
        renderer.batches.clear();
        renderer.beginFrame(Rect(0, 0, 100, 100), {});
        const Quad dim = {{0, 0, 0, 0, {0, 0, 0, 128}},
                          {100, 0, 0, 0, {0, 0, 0, 128}},
                          {0, 100, 0, 0, {0, 0, 0, 128}},
                          {100, 100, 0, 0, {0, 0, 0, 128}}};
        renderer.drawQuad(nullptr, BlendMode::Normal, dim);
        renderer.markBackdrop();
        Affine at;
        at.a = at.d = scale;
        at.tx = 40;
        at.ty = 50;
        frame->draw(renderer, at, 255, {255, 255, 255});
        red->draw(renderer, Affine(), 255, {255, 255, 255});
        if (second) {
            renderer.drawQuad(nullptr, BlendMode::Normal, dim);
            renderer.markBackdrop();
        }
        renderer.endFrame();
    };
    auto quads = [&] {
        size_t n = 0;
        for (const auto& b : renderer.batches) n += b.quads.size();
        return n;
    };
    // Drawn whole until it holds still for a frame.
    draw(2, false);
    EXPECT_EQ(quads(), 3u);
    draw(2, false);
    ASSERT_EQ(renderer.batches.size(), 3u);
    const BatchLog::Batch& middle = renderer.batches[1];
    EXPECT_TRUE(middle.opaque);
    ASSERT_EQ(middle.quads.size(), 1u);
    // Texels 4..16 x 3..7 (a texel in from the opaque rectangle), twice their size, from
    // the frame's corner at (40, 50); v runs down from the top row, y up.
    const Quad& m = middle.quads[0];
    EXPECT_FLOAT_EQ(m.bl.x, 48);
    EXPECT_FLOAT_EQ(m.br.x, 72);
    EXPECT_FLOAT_EQ(m.bl.y, 56);
    EXPECT_FLOAT_EQ(m.tl.y, 64);
    EXPECT_FLOAT_EQ(m.bl.u, 24.0f / 64);
    EXPECT_FLOAT_EQ(m.br.u, 36.0f / 64);
    EXPECT_FLOAT_EQ(m.tl.v, 7.0f / 32);
    EXPECT_FLOAT_EQ(m.bl.v, 11.0f / 32);
    // The four edges round it, blended, share the button's batch.
    EXPECT_FALSE(renderer.batches[2].opaque);
    EXPECT_EQ(renderer.batches[2].quads.size(), 5u);
    // The middle and the edges cover what the whole quad did.
    const Rect screen(0, 0, 100, 100);
    double area = clippedQuadArea(m, screen);
    for (size_t i = 0; i < 4; ++i) area += clippedQuadArea(renderer.batches[2].quads[i], screen);
    EXPECT_DOUBLE_EQ(area, 40.0 * 20.0);
    // Scaled on from one frame to the next (opening), or under another panel: whole.
    draw(1.5f, false);
    EXPECT_EQ(quads(), 3u);
    draw(1.5f, true);
    draw(1.5f, true);
    EXPECT_EQ(renderer.batches.size(), 3u);
    for (const auto& b : renderer.batches) EXPECT_FALSE(b.opaque && b.texture);
}

TEST_F(AtlasFrames, APictureJoinsTheBatchOfAnAtlasHoldingACopy) {
    RefPtr<Sprite> panel = Sprite::create("p/panel.png");
    RefPtr<Sprite> red = Sprite::create("p/red.png");
    RefPtr<Sprite> green = Sprite::create("p/green.png");
    BatchLog renderer;
    // Red after the panel: from the panel's atlas. Green has no copy there: a new batch,
    // and red after green comes from its own atlas again.
    renderer.beginFrame(Rect(0, 0, 100, 100), {});
    for (Sprite* s : {panel.get(), red.get(), green.get(), red.get()})
        s->draw(renderer, Affine(), 255, {255, 255, 255});
    renderer.endFrame();
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(renderer.batches[0].texture->name(), "atlas/panel.png");
    ASSERT_EQ(renderer.batches[0].quads.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.batches[0].quads[1].tl.u, 12.0f / 32);
    EXPECT_FLOAT_EQ(renderer.batches[0].quads[1].br.v, 22.0f / 32);
    EXPECT_EQ(renderer.batches[1].texture->name(), "atlas/ui.png");
    ASSERT_EQ(renderer.batches[1].quads.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.batches[1].quads[1].tl.u, 2.0f / 64);
    // Alone, red draws from its own atlas, and loading it does not load the panel's.
    TextureCache::getInstance().removeAllTextures();
    red = Sprite::create("p/red.png");
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("atlas/panel.png"), nullptr);
    renderer.batches.clear();
    renderer.beginFrame(Rect(0, 0, 100, 100), {});
    red->draw(renderer, Affine(), 255, {255, 255, 255});
    renderer.endFrame();
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].texture->name(), "atlas/ui.png");
}

// A block kept from frame to frame reaches the back end exactly as its quads drawn by
// drawQuads would: after a batch of another atlas holding a copy, alone, with new colours
// once changed (by editing or by setColor, which keeps the prepared form), and moved by an
// offset that changes, stays for a few frames or goes back to none.
TEST_F(AtlasFrames, AKeptBlockDrawsAsItsQuadsWouldInEveryBatch) {
    Texture* panel = TextureCache::getInstance().addImage("p/panel.png");
    Texture* red = TextureCache::getInstance().addImage("p/red.png");
    Texture* green = TextureCache::getInstance().addImage("p/green.png");
    auto quad = [](float x, Color4B c) {
        return Quad{{x, 0, 0, 1, c}, {x + 10, 0, 1, 1, c}, {x, 20, 0, 0, c}, {x + 10, 20, 1, 0, c}};
    };
    QuadBlock block;
    block.edit() = {quad(0, {255, 255, 255, 128}), quad(10, {255, 255, 255, 128})};
    const Quad one = quad(50, {255, 255, 255, 255});
    // Each frame: what is drawn before the red block, its blend, its colour and offset.
    struct Step {
        Texture* before;
        BlendMode blend;
        Color4B color;
        Vec2 offset = {};
        bool setColor = false;  // recoloured through setColor rather than edit()
    } steps[] = {
        {nullptr, BlendMode::Normal, {255, 255, 255, 128}},
        {panel, BlendMode::Normal, {255, 255, 255, 128}},  // the copy in the panel's atlas
        {green, BlendMode::Normal, {255, 255, 255, 128}},  // its own atlas again
        {green, BlendMode::Additive, {255, 255, 255, 128}},
        {green, BlendMode::Additive, {255, 0, 0, 255}},
        {green, BlendMode::Additive, {0, 255, 0, 90}, {}, true},
        {green, BlendMode::Additive, {0, 255, 0, 90}, {3.5f, -7}},
        {green, BlendMode::Additive, {0, 255, 0, 90}, {4, -7}},
        {green, BlendMode::Additive, {10, 20, 30, 200}, {4, -7}, true},
        {green, BlendMode::Normal, {10, 20, 30, 200}, {4, -7}},
        {green, BlendMode::Normal, {10, 20, 30, 200}, {}},
        {nullptr, BlendMode::Normal, {200, 100, 50, 60}, {-1, 2}, true},
    };
    auto same = [](const Vertex& k, const Vertex& p) {
        return k.x == p.x && k.y == p.y && k.u == p.u && k.v == p.v && k.color == p.color;
    };
    for (const Step& step : steps) {
        if (!(block.quads()[0].bl.color == step.color)) {
            if (step.setColor)
                block.setColor(step.color);
            else
                for (Quad& q : block.edit())
                    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->color = step.color;
        }
        std::vector<Quad> moved = block.quads();
        for (Quad& q : moved)
            for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                v->x += step.offset.x;
                v->y += step.offset.y;
            }
        BatchLog kept, plain;
        for (int frame = 0; frame < 3; ++frame) {
            kept.batches.clear();
            plain.batches.clear();
            kept.beginFrame(Rect(0, 0, 100, 100), {});
            plain.beginFrame(Rect(0, 0, 100, 100), {});
            if (step.before) {
                kept.drawQuad(step.before, BlendMode::Normal, one);
                plain.drawQuad(step.before, BlendMode::Normal, one);
            }
            kept.drawBlock(red, step.blend, block, step.offset);
            plain.drawQuads(red, step.blend, moved.data(), moved.size());
            kept.endFrame();
            plain.endFrame();
            ASSERT_EQ(kept.batches.size(), plain.batches.size());
            for (size_t b = 0; b < kept.batches.size(); ++b) {
                EXPECT_EQ(kept.batches[b].texture, plain.batches[b].texture);
                ASSERT_EQ(kept.batches[b].quads.size(), plain.batches[b].quads.size());
                for (size_t i = 0; i < kept.batches[b].quads.size(); ++i) {
                    const Quad& k = kept.batches[b].quads[i];
                    const Quad& p = plain.batches[b].quads[i];
                    EXPECT_TRUE(same(k.bl, p.bl) && same(k.br, p.br) && same(k.tl, p.tl) &&
                                same(k.tr, p.tr))
                        << "step " << (&step - steps) << " frame " << frame << " quad " << i;
                }
            }
        }
    }
}

// Pixels made for a frame go to its rectangle of the atlas, cut to the frame's size and
// premultiplied, so the frame keeps drawing in its atlas's batches.
TEST_F(AtlasFrames, PixelsMadeForAFrameOverwriteItsRectangleOfTheAtlas) {
    Texture* red = TextureCache::getInstance().addImage("p/red.png");
    ASSERT_NE(red->atlas(), nullptr);
    Image made{12, 3, std::vector<uint8_t>(12 * 3 * 4, 0)};
    for (size_t i = 0; i < made.rgba.size(); i += 4) made.rgba[i] = 200, made.rgba[i + 3] = 128;
    red->overwritePixels(made);
    red->overwritePixels(made);  // the second takes the first one's place
    const auto& overwrites = red->atlas()->overwrites;
    ASSERT_EQ(overwrites.size(), 1u);
    EXPECT_EQ(overwrites[0].rect, Rect(2, 2, 10, 3));
    ASSERT_EQ(overwrites[0].pixels.width, 10);
    ASSERT_EQ(overwrites[0].pixels.rgba.size(), 10u * 3 * 4);
    EXPECT_EQ(overwrites[0].pixels.rgba[0], 100);  // 200 at half opacity
    EXPECT_EQ(overwrites[0].pixels.rgba[3], 128);
    EXPECT_EQ(overwrites[0].writtenIn, 0u);
    EXPECT_TRUE(red->overwrites.empty());
}

TEST_F(AtlasFrames, UnreadableAtlasOrTableFallsBackToThePicturesOwnFiles) {
    struct Case {
        const char* name;
        std::function<void(AtlasFrames&)> damage;
        const char* logged;  // the file the one log line names
    } cases[] = {
        {"missing atlas", [](AtlasFrames& f) { std::filesystem::remove(f.dir / "atlas/ui.png"); },
         "atlas/ui.png"},
        {"damaged table", [](AtlasFrames& f) { f.writeTable("{\"atlases\": 3}"); }, "atlases.json"},
        {"atlas smaller than the table says",
         [](AtlasFrames& f) { savePicture(f.dir / "atlas/ui.png", 16, 16, {}); }, "p/red.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFixture();
        TextureCache::getInstance().removeAllTextures();
        errors.clear();
        c.damage(*this);
        Texture* red = TextureCache::getInstance().addImage("p/red.png");
        EXPECT_EQ(red->atlas(), nullptr);
        EXPECT_FALSE(red->isPlaceholder());
        EXPECT_EQ(red->width(), 10);
        EXPECT_EQ(red->height(), 20);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_EQ(errors.size(), 1u) << errors.back();
    }
}

TEST_F(AtlasFrames, APictureInAFolderSearchedFirstOverridesItsFrame) {
    std::filesystem::path first = dir.string() + "_first";
    savePicture(first / "p/red.png", 6, 6, {});
    FileUtils::getInstance().setResourceRoots({first.string(), dir.string()});
    EXPECT_EQ(TextureCache::getInstance().addImage("p/red.png")->width(), 6);
    // Its neighbour, not overridden, still comes from the atlas.
    EXPECT_NE(TextureCache::getInstance().addImage("p/green.png")->atlas(), nullptr);
    std::filesystem::remove_all(first);
}

TEST_F(AtlasFrames, AnAtlasIsFreedWithItsLastFrame) {
    {
        RefPtr<Sprite> red = Sprite::create("p/red.png");
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeUnusedTextures();
        EXPECT_NE(TextureCache::getInstance().getTextureForKey("atlas/ui.png"), nullptr);
    }
    AutoreleasePool::instance().drain();
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().textureCount(), 0u);
}

}  // namespace
