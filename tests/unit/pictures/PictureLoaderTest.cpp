// The picture decoding worker: pictures asked for while frames run come back decoded and
// premultiplied, each exactly once, and a picture whose pixels are damaged is logged once
// and drawn as the placeholder. The ThreadSanitizer pass runs this suite: the game thread
// steps frames and collects while the worker decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace nv;

namespace {

// Must stay at 26 or below: colourOf() gives red 10 * i, which is 230 for the last picture, i =
// 23, and would wrap past 255 at i = 26.
constexpr int kPictures = 24;

// Runs each test on its own picture directory, with the shared file, texture, loader and director
// singletons pointed at it. They outlive the fixture, so whatever SetUp or a test changes on them
// has to be put back in TearDown.
class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("nv_pictures_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "p");
        FileUtils& fu = FileUtils::getInstance();
        savedRoots = fu.getResourceRoots();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoots({dir.string()});
        fu.setSearchPaths({""});
        TextureCache::getInstance().removeAllTextures();
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        d.reset();
        d.setRenderer(&renderer);
        d.runWithScene(Scene::create());
    }
    void TearDown() override {
        d.reset();
        // Waits for decodes still queued while the sink and the picture files exist, so none of
        // them runs on into the next test.
        PictureLoader::getInstance().collect(true);
        // The frame-stepping test switches this off on the shared loader.
        PictureLoader::getInstance().setWaitForDecodes(true);
        setLogSink(nullptr);
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setResourceRoots(savedRoots);
        FileUtils::getInstance().setSearchPaths(savedPaths);
        std::filesystem::remove_all(dir);
    }
    // Picture i: 48 x 40 of one colour, half clear.
    static Color4B colourOf(int i) { return {uint8_t(10 * i), uint8_t(200 - 5 * i), 90, 128}; }
    // Writes picture i and returns its name relative to the resource root. A failed save is only
    // an EXPECT, because ASSERT cannot be used in a function that returns a value.
    std::string picture(int i) {
        std::string name = "p/pic" + std::to_string(i) + ".png";
        Color4B c = colourOf(i);
        Image img{48, 40, {}};
        for (int p = 0; p < 48 * 40; ++p) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        std::string error;
        EXPECT_TRUE(img.savePng((dir / name).string(), &error)) << error;
        return name;
    }

    std::filesystem::path dir;
    std::vector<std::string> savedRoots, savedPaths;
    std::vector<std::string> errors;
    CountingRenderer renderer;
    Director& d = *Director::getInstance();
};

TEST_F(PictureLoaderTest, PicturesAskedForWhileFramesRunComeBackDecodedOnce) {
    PictureLoader& loader = PictureLoader::getInstance();
    loader.setWaitForDecodes(false);  // as on the phone: frames go on meanwhile
    std::vector<RefPtr<Texture>> textures;
    // A multiset, so a texture handed over twice counts as 2 instead of being merged. The
    // references in `textures` keep the addresses unique.
    std::multiset<const Texture*> collected;
    // The frame bound turns a stalled worker into a failed size check below instead of an endless
    // loop.
    for (int frame = 0; frame < 100000 && collected.size() < kPictures; ++frame) {
        // One new picture per frame, so requests, drawing and decoding overlap.
        if (frame < kPictures) {
            Texture* t = TextureCache::getInstance().addImage(picture(frame));
            // The size is known from the header before anything is decoded.
            EXPECT_EQ(t->width(), 48);
            EXPECT_EQ(t->height(), 40);
            EXPECT_EQ(t->requestPixels(), Texture::Pixels::Pending);
            EXPECT_EQ(t->requestPixels(), Texture::Pixels::Pending);  // queued once
            d.getRunningScene()->addChild(Sprite::createWithTexture(t));
            textures.emplace_back(t);
        }
        d.mainLoop();
        for (RefPtr<Texture>& t : loader.collect()) collected.insert(t.get());
    }
    ASSERT_EQ(collected.size(), size_t(kPictures));
    for (int i = 0; i < kPictures; ++i) {
        Texture* t = textures[size_t(i)].get();
        EXPECT_EQ(collected.count(t), 1u) << i;
        ASSERT_EQ(t->requestPixels(), Texture::Pixels::Ready) << i;
        ASSERT_TRUE(t->pixelsPremultiplied());
        const Color4B c = colourOf(i);
        const uint8_t* p = t->image().rgba.data();
        // Premultiplied by alpha 128, rounded to nearest: for i = 1, red 10 gives (1280 + 127) /
        // 255 = 5 and green 195 gives 98.
        EXPECT_EQ(p[0], uint8_t((c.r * 128 + 127) / 255)) << i;
        EXPECT_EQ(p[1], uint8_t((c.g * 128 + 127) / 255)) << i;
        EXPECT_EQ(p[3], 128) << i;
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PictureLoaderTest, DamagedPixelsBehindAGoodHeaderAreLoggedOnceAndDrawTheMagentaPlaceholder) {
    std::string name = picture(1);
    // The header stays; the picture data becomes noise.
    std::filesystem::path file = dir / name;
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // In a PNG the signature and header chunk take 33 bytes and the next chunk's length and type 8
    // more, so noise starts at 41. The last 16 bytes, a checksum and the end chunk, stay too. The
    // noise is the same in every run.
    for (size_t i = 41; i + 16 < bytes.size(); ++i) bytes[i] = char(i * 37);
    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before addImage() opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    Texture* t = TextureCache::getInstance().addImage(name);
    EXPECT_EQ(t->width(), 48);
    // Loading reads only the header, so the damage goes unnoticed until the pixels are decoded.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(t->requestPixels(), Texture::Pixels::Pending);
    PictureLoader::getInstance().collect(true);
    // A failed decode also ends as Ready, with the placeholder's pixels in the image.
    ASSERT_EQ(t->requestPixels(), Texture::Pixels::Ready);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->image().rgba[0], 255);
    EXPECT_EQ(t->image().rgba[1], 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("placeholder"), std::string::npos) << errors[0];
}

}  // namespace
