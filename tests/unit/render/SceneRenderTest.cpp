// A whole scene drawn by the director through the GLES2 renderer into an EGL off-screen
// frame: a tile layer, a 500-sprite batch, a text atlas and an inverted clipping
// container, checked on read-back pixels and on draw-call counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/platform/EglContext.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextAtlas.h"
#include "engine/scene/TileMap.h"

using namespace nv;

namespace {

// The design is 720 x 1280 shown on a quarter-size frame: 4 design units a pixel.
constexpr int kFrameW = 180, kFrameH = 320;

struct RGB {
    int r, g, b;
};

// A picture made of cells, each one solid colour (alpha included).
Texture* cellsTexture(const std::string& key, int cellW, int cellH,
                      const std::vector<Color4B>& cells, int columns) {
    int rows = int(cells.size()) / columns;
    Image img;
    img.width = cellW * columns;
    img.height = cellH * rows;
    img.rgba.resize(size_t(img.width * img.height * 4));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color4B c = cells[size_t(y / cellH * columns + x / cellW)];
            uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Texture* t = Texture::createWithImage(std::move(img), key);
    TextureCache::getInstance().addTexture(key, t);
    return t;
}

// An 8 x 8 map of 16-pixel tiles in CSV, tile (col, line) yellow when col + line is odd,
// grey otherwise, with its tileset picture beside it. Returns the map's path.
std::string writeCheckerMap() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(NV_BINARY_DIR) / "test-out" / "render";
    fs::create_directories(dir);
    Image tiles;
    tiles.width = 32;
    tiles.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            bool yellow = x >= 16;
            tiles.rgba.insert(tiles.rgba.end(),
                              {uint8_t(yellow ? 200 : 100), uint8_t(yellow ? 200 : 100),
                               uint8_t(yellow ? 0 : 100), 255});
        }
    std::string error;
    EXPECT_TRUE(tiles.savePng((dir / "checker_tiles.png").string(), &error)) << error;
    std::string csv;
    for (int line = 0; line < 8; ++line)
        for (int col = 0; col < 8; ++col)
            csv += std::to_string(1 + (col + line) % 2) + (line == 7 && col == 7 ? "" : ",");
    std::ofstream(dir / "checker.tmx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"8\" height=\"8\" tilewidth=\"16\" tileheight=\"16\">\n"
           " <tileset firstgid=\"1\" name=\"checker\" tilewidth=\"16\" tileheight=\"16\" "
           "tilecount=\"2\" columns=\"2\">\n"
           "  <image source=\"checker_tiles.png\" width=\"32\" height=\"16\"/>\n"
           " </tileset>\n"
           " <layer id=\"1\" name=\"floor\" width=\"8\" height=\"8\">\n"
           "  <data encoding=\"csv\">"
        << csv << "</data>\n </layer>\n</map>\n";
    return (dir / "checker.tmx").string();
}

// The checker map, loaded with its folder as the content, as --res makes it: files outside
// it are not opened.
TileMap* loadCheckerMap() {
    std::string mapFile = writeCheckerMap();
    auto& files = FileUtils::getInstance();
    std::vector<std::string> savedRoots = files.getResourceRoots();
    files.setResourceRoots({FileUtils::directoryOf(mapFile)});
    TileMap* map = TileMap::create(mapFile);
    files.setResourceRoots(savedRoots);
    return map;
}

Color4B glyphColor(int digit) {
    return {uint8_t(20 + digit * 23), uint8_t(230 - digit * 20), uint8_t(digit % 2 ? 40 : 200),
            255};
}

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = EglContext::create(kFrameW, kFrameH, GLContextAttrs{}, &error);
        ASSERT_TRUE(context_) << error;
        renderer_ = std::make_unique<GLRenderer>();
        ASSERT_TRUE(renderer_->init(&error)) << error;
        renderer_->setTarget(context_->framebuffer(), kFrameW, kFrameH);
        view_.setFrameSize(kFrameW, kFrameH);
        view_.setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        Director* d = Director::getInstance();
        d->reset();
        d->setOpenGLView(&view_);
        d->setRenderer(renderer_.get());
        d->setClearColor({0, 0, 0, 255});
    }

    void TearDown() override {
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::instance().drain();
    }

    void drawFrame(Scene* scene) {
        Director* d = Director::getInstance();
        d->runWithScene(scene);
        d->mainLoop();
        int w = 0, h = 0;
        pixels_ = renderer_->readPixels(&w, &h);
        ASSERT_EQ(w, kFrameW);
        ASSERT_EQ(h, kFrameH);
    }

    // The pixel showing design point (x, y).
    RGB at(float x, float y) const {
        int px = int(x / 4), py = kFrameH - 1 - int(y / 4);
        size_t i = (size_t(py) * kFrameW + size_t(px)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GLRenderer> renderer_;
    GLView view_;
    std::vector<unsigned char> pixels_;
};

#define EXPECT_PIXEL(x, y, R, G, B)                                                        \
    do {                                                                                   \
        RGB p_ = at(x, y);                                                                 \
        EXPECT_TRUE(std::abs(p_.r - (R)) <= 3 && std::abs(p_.g - (G)) <= 3 &&              \
                    std::abs(p_.b - (B)) <= 3)                                             \
            << "at (" << (x) << ", " << (y) << "): " << p_.r << "," << p_.g << "," << p_.b \
            << " expected " << (R) << "," << (G) << "," << (B);                            \
    } while (0)

TEST_F(SceneRenderTest, TilesSpritesTextAndAnInvertedClipDrawWhereTheyBelong) {
    Texture* atlas =
        cellsTexture("test/atlas.png", 32, 32, {{220, 30, 30, 255}, {30, 220, 30, 255}}, 2);
    std::vector<Color4B> glyphs;
    for (int i = 0; i < 10; ++i) glyphs.push_back(glyphColor(i));
    cellsTexture("test/digits.png", 16, 24, glyphs, 5);  // two rows of five glyphs
    // The mask: 4 x 4 cells of 16 pixels, opaque in its middle 32 x 32, clear around it.
    std::vector<Color4B> maskCells(16, Color4B{0, 0, 0, 0});
    for (int middle : {5, 6, 9, 10}) maskCells[size_t(middle)] = {9, 9, 9, 255};
    Texture* mask = cellsTexture("test/mask.png", 16, 16, maskCells, 4);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);

    // Tile layer: an 8 x 8 checkerboard map of 16-pixel tiles, scaled to 64-unit tiles
    // over (0,0)-(512,512).
    TileMap* map = loadCheckerMap();
    ASSERT_NE(map, nullptr);
    map->setScale(4);
    layer->addChild(map);

    // Inverted clip over the tiles: blue everywhere in (0,0)-(512,512) except the mask's
    // opaque middle, (192,192)-(320,320), where the tiles show through.
    Sprite* stencil = Sprite::createWithTexture(mask);
    stencil->setScale(4);
    stencil->setPosition(256, 256);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create({30, 60, 230, 255}, 512, 512));
    layer->addChild(clip);

    // 500 sprites from one atlas (red frame), then one of its green frame.
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(atlas, Rect(0, 0, 32, 32));
        s->setPosition(float(40 + i % 20 * 32), float(620 + i / 20 * 4));
        layer->addChild(s);
    }
    Sprite* green = Sprite::createWithTexture(atlas, Rect(32, 0, 32, 32));
    green->setScale(2);
    green->setPosition(640, 1200);
    layer->addChild(green);

    // Text atlas "307", glyph cells 16 x 24 scaled to 64 x 96, centred on (360, 1000).
    TextAtlas* label = TextAtlas::create("307", "test/digits.png", 16, 24, "0");
    label->setScale(4);
    label->setPosition(360, 1000);
    layer->addChild(label);

    drawFrame(scene);

    // Tiles, seen through the hole: (256, 256) is column 4 of line 3 (lines count from
    // the map's top), yellow; (200, 300) is column 3 of line 3, grey.
    EXPECT_PIXEL(256, 256, 200, 200, 0);
    EXPECT_PIXEL(200, 300, 100, 100, 100);
    // Covered by the clipped blue outside the hole, tiles or not.
    EXPECT_PIXEL(100, 100, 30, 60, 230);
    EXPECT_PIXEL(170, 256, 30, 60, 230);
    EXPECT_PIXEL(480, 480, 30, 60, 230);
    // Beyond the clipped content: the clear colour.
    EXPECT_PIXEL(600, 300, 0, 0, 0);
    // The sprite batch and the atlas's other frame.
    EXPECT_PIXEL(40, 620, 220, 30, 30);
    EXPECT_PIXEL(648, 700, 220, 30, 30);
    EXPECT_PIXEL(640, 1200, 30, 220, 30);
    EXPECT_PIXEL(700, 1250, 0, 0, 0);
    // Glyph cells: 3, 0, 7 left to right.
    EXPECT_PIXEL(296, 1000, glyphColor(3).r, glyphColor(3).g, glyphColor(3).b);
    EXPECT_PIXEL(360, 1000, glyphColor(0).r, glyphColor(0).g, glyphColor(0).b);
    EXPECT_PIXEL(424, 1000, glyphColor(7).r, glyphColor(7).g, glyphColor(7).b);
    EXPECT_PIXEL(360, 1060, 0, 0, 0);  // above the text

    // Tiles 1, mask 1, clipped content 1, sprites 1, text 1.
    RenderStats stats = renderer_->lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 5);
    EXPECT_EQ(stats.quads, 64 + 1 + 1 + 501 + 3);
}

TEST_F(SceneRenderTest, FiveHundredSpritesFromOneAtlasTakeAtMostThreeCalls) {
    Texture* atlas = cellsTexture(
        "test/atlas.png", 32, 32,
        {{220, 30, 30, 255}, {30, 220, 30, 255}, {30, 30, 220, 255}, {220, 220, 30, 255}}, 4);
    Scene* scene = Scene::create();
    Layer* layer = LayerColor::create({10, 10, 10, 255});
    scene->addChild(layer);
    for (int i = 0; i < 500; ++i) {
        // Different frames, tints and opacities of one atlas still share a batch.
        Sprite* s = Sprite::createWithTexture(atlas, Rect(float(i % 4 * 32), 0, 32, 32));
        s->setPosition(float(i * 7 % 700), float(i * 13 % 1250));
        s->setColor({255, uint8_t(i % 256), 255});
        s->setOpacity(uint8_t(128 + i % 128));
        s->setRotation(float(i % 90));
        layer->addChild(s);
    }
    drawFrame(scene);
    EXPECT_LE(renderer_->lastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer_->lastFrameStats().quads, 501);
}

}  // namespace
