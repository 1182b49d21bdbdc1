// Preloading the next screen: the pictures a scene file draws (nested files and button
// states included), Director::preload handing pictures, scene files and tile maps to the
// renderer, and the preloaded pictures staying loaded until the next scene change, which
// keeps those the new screen draws.
#include <algorithm>

#include "ContentSceneFixture.h"
#include "engine/content/SceneReader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileMap.h"

namespace {

class PreloadRenderer : public nvtest::CaptureRenderer {
public:
    void preload(nv::Texture* texture) override { preloaded.push_back(texture->name()); }
    std::vector<std::string> preloaded;
};

class PreloadTest : public nvtest::ContentScene {
protected:
    void SetUp() override {
        ContentScene::SetUp();
        nv::Director::getInstance()->setRenderer(&preloads);
        nv::TextureCache::getInstance().removeAllTextures();
        write("Panel.csb", R"({"root": {"type": "node", "children": [
            {"type": "sprite", "image": "floor.png"},
            {"type": "button", "normal": "ok.png", "pressed": "ok_down.png", "disabled": "ok_off.png"},
            {"type": "file", "file": "Part.csb"},
            {"type": "file", "file": "Part.csb"},
            {"type": "node", "children": [{"type": "loadingbar", "image": "bar.png"}]}]}})");
        write("Part.csb", R"({"root": {"type": "node", "children": [
            {"type": "atlas", "image": "digits.png", "itemSize": [8, 8]},
            {"type": "sprite", "image": "floor.png"},
            {"type": "file", "file": "Part.csb"}]}})");
    }
    void TearDown() override {
        nv::TextureCache::getInstance().removeAllTextures();
        ContentScene::TearDown();
    }
    PreloadRenderer preloads;
};

TEST_F(PreloadTest, SceneFilePicturesComeOnceEachWithNestedFilesAndButtonStates) {
    EXPECT_EQ(nv::SceneReader::picturesOf("Panel.csb"),
              (std::vector<std::string>{"floor.png", "ok.png", "ok_down.png", "ok_off.png",
                                        "digits.png", "bar.png"}));
    EXPECT_TRUE(nv::SceneReader::picturesOf("Missing.csb").empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scene file Missing.csb: not found"), std::string::npos) << errors[0];
}

TEST_F(PreloadTest, PicturesSceneFilesAndMapsReachTheRendererOnceAsTheirScreensNameThem) {
    nv::TextureCache& cache = nv::TextureCache::getInstance();
    nv::Director::getInstance()->preload({"walls.png", "map_csv.tmx", "Part.csb", "walls.png"});
    std::vector<std::string> sent = preloads.preloaded;
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(std::adjacent_find(sent.begin(), sent.end()), sent.end());
    // The map's two tile sets (its own and the external one), the scene file's two pictures
    // and the lone picture.
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(nv::Director::getInstance()->preloadedCount(), 5u);
    // The level and the panel built from them find every picture already loaded.
    const size_t cached = cache.textureCount();
    nv::RefPtr<nv::TileMap> map = nv::TileMap::create("map_csv.tmx");
    nv::RefPtr<nv::Node> panel = nv::SceneReader::createNode("Part.csb");
    ASSERT_TRUE(map && panel);
    EXPECT_EQ(cache.textureCount(), cached);
}

TEST_F(PreloadTest, PreloadedPicturesStayUntilTheNextScreenTakesThem) {
    nv::TextureCache& cache = nv::TextureCache::getInstance();
    nv::Director* director = nv::Director::getInstance();
    director->preload({"walls.png", "floor.png"});
    // While the current screen idles, the purges leave them alone.
    frames(int(2 * nv::Director::kTexturePurgeFrames) + 1);
    ASSERT_TRUE(cache.getTextureForKey("walls.png"));
    // The next screen, built before the change, keeps what it draws; the rest goes.
    nv::Scene* next = nv::Scene::create();
    next->addChild(nv::Sprite::create("floor.png"));
    director->replaceScene(next);
    frames(1);
    EXPECT_EQ(director->preloadedCount(), 0u);
    EXPECT_FALSE(cache.getTextureForKey("walls.png"));
    EXPECT_TRUE(cache.getTextureForKey("floor.png"));
}

}  // namespace
