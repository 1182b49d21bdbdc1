// A tiny-map fixture for level tests: maps drawn as text (tests/support/TextMap.h), written
// as TMX into a temporary content root searched before the built-in content, and a
// director stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/uiData.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/LayerKiller.h"
#include "tests/support/TextMap.h"

namespace leveltest {

namespace fs = std::filesystem;

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("nv_level_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "res/map");
        fs::copy_file(fs::path(NV_RES_DIR) / "map/tiles.tsx", root / "res/map/tiles.tsx");
        fs::copy_file(fs::path(NV_RES_DIR) / "map/tiles.png", root / "res/map/tiles.png");
        auto& fu = nv::FileUtils::getInstance();
        savedRoots = fu.getResourceRoots();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoots({root.string(), fs::path(NV_RES_DIR).parent_path().string()});
        fu.setSearchPaths({"res"});
        fu.setWritablePath((root / "data").string());
        nv::Director::getInstance()->reset();
        uiData::getInstance();
        uiData::resetToDefaults();
        uiData::teachIndex = 3;
        uiData::curMapID = 0;
        std::srand(7);
    }
    void TearDown() override {
        nv::Director::getInstance()->reset();
        nv::AutoreleasePool::instance().drain();
        auto& fu = nv::FileUtils::getInstance();
        fu.setResourceRoots(savedRoots);
        fu.setSearchPaths(savedPaths);
        fs::remove_all(root);
    }
    // Writes the map as level `curMapID + 1` and starts it; runs the first frame.
    LayerKiller* startLevel(const std::vector<std::string>& rows) {
        std::ofstream(root / "res/map" / ("map_" + std::to_string(uiData::curMapID + 1) + ".tmx"))
            << tmxFromText(rows);
        nv::Director::getInstance()->runWithScene(LayerKiller::createScene());
        frames(1);
        return LayerKiller::instance;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) nv::Director::getInstance()->mainLoop();
    }
    // A tap at a map point, through the camera offset.
    void tapMap(float x, float y) {
        nv::Vec2 p(x + float(LayerKiller::MapLeftX), y + float(LayerKiller::MapLeftY));
        auto* d = nv::Director::getInstance()->getEventDispatcher();
        d->dispatchTouchBegan(1, p);
        d->dispatchTouchEnded(1, p);
    }
    fs::path root;
    std::vector<std::string> savedRoots, savedPaths;
};

}  // namespace leveltest
