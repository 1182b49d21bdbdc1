// Builds every generated scene file into nodes with the engine's scene reader, resolving
// names the way the game does (the built-in tree as resource root, "res" as search path),
// then plays every animation of its timeline to the end: no picture, nested file or
// animation may be missing, so nothing logs an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/SceneReader.h"
#include "engine/content/Timeline.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace fs = std::filesystem;

namespace {

class GeneratedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        nv::Director::getInstance()->reset();
        nv::SceneReader::purgeCache();
        auto& fu = nv::FileUtils::getInstance();
        savedRoots = fu.getResourceRoots();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoots({NV_RES_DIR});
        fu.setSearchPaths({"res"});
        nv::setLogSink([this](nv::LogLevel level, const std::string& line) {
            if (level == nv::LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        nv::setLogSink(nullptr);
        nv::SceneReader::purgeCache();
        nv::Director::getInstance()->reset();
        auto& fu = nv::FileUtils::getInstance();
        fu.setResourceRoots(savedRoots);
        fu.setSearchPaths(savedPaths);
    }

    std::vector<std::string> errors;
    std::vector<std::string> savedRoots, savedPaths;
};

std::vector<std::string> sceneFiles() {
    std::vector<std::string> out;
    const fs::path res = NV_RES_DIR;
    if (!fs::is_directory(res)) return out;
    for (const auto& e : fs::recursive_directory_iterator(res))
        if (e.is_regular_file() && e.path().extension() == ".csb")
            out.push_back(fs::relative(e.path(), res).string());
    return out;
}

}  // namespace

TEST_F(GeneratedScenes, EveryFileBuildsAndPlaysEachAnimationWithoutAnError) {
    auto files = sceneFiles();
    ASSERT_GT(files.size(), 80u) << "no generated content in " << NV_RES_DIR;
    for (const auto& file : files) {
        errors.clear();
        nv::RefPtr<nv::Node> root(nv::SceneReader::createNode(file));
        ASSERT_TRUE(root) << file;
        nv::Timeline* tl = nv::SceneReader::createTimeline(file);
        ASSERT_NE(tl, nullptr) << file;
        root->runAction(tl);
        // Every frame once, as a jump (all tracks set), then played through with events.
        for (int f = 0; f <= tl->getDuration(); ++f) tl->gotoFrameAndPause(f);
        tl->gotoFrameAndPlay(0, false);
        for (int f = 0; f <= tl->getDuration() + 1; ++f) tl->step(1.0f / 60);
        root->stopAllActions();
        root = nullptr;
        nv::AutoreleasePool::instance().drain();
        EXPECT_TRUE(errors.empty()) << file << ": " << (errors.empty() ? "" : errors.front());
    }
}
