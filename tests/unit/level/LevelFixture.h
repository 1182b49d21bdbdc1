// A tiny-map fixture for level tests: maps drawn as text, written as TMX into a temporary
// content root searched before the built-in content, and a director stepped frame by frame.
//   '#' wall   '.' floor   'P' hero spawn   'D' door   'U' 'N' 'L' 'R' a guard facing
//   up, down, left or right (the map property "rotation" 1..4). The first text line is the
//   top of the map.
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

namespace leveltest {

namespace fs = std::filesystem;

inline std::string tmxFromText(const std::vector<std::string>& rows) {
    int h = int(rows.size()), w = int(rows[0].size());
    std::ostringstream bg, coll, guards;
    int px = 0, py = 0, dx = 0, dy = 0, guardCount = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char c = rows[size_t(y)][size_t(x)];
            bool wall = c == '#';
            bg << (wall ? 1 : 2) << (x + 1 < w || y + 1 < h ? "," : "");
            coll << (wall ? 1 : 0) << (x + 1 < w || y + 1 < h ? "," : "");
            // Objects: file y measured downward from the top, one tile high.
            int ox = x * 80 + 10, oy = y * 80 + 10;
            if (c == 'P') px = ox, py = oy;
            if (c == 'D') dx = ox, dy = oy;
            const std::string dirs = "UNLR";
            if (dirs.find(c) != std::string::npos) {
                ++guardCount;
                guards << "  <object id=\"" << 10 + guardCount << "\" name=\"Enemy" << guardCount
                       << "\" x=\"" << ox << "\" y=\"" << oy << "\" width=\"60\" height=\"60\">\n"
                       << "   <properties><property name=\"rotation\" type=\"int\" value=\""
                       << dirs.find(c) + 1 << "\"/></properties>\n  </object>\n";
            }
        }
        bg << "\n";
        coll << "\n";
    }
    std::ostringstream m;
    m << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << w << "\" height=\"" << h
      << "\" tilewidth=\"80\" tileheight=\"80\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n"
         " <layer id=\"1\" name=\"Background\" width=\""
      << w << "\" height=\"" << h << "\"><data encoding=\"csv\">\n"
      << bg.str() << "</data></layer>\n <layer id=\"2\" name=\"Coll_data\" width=\"" << w
      << "\" height=\"" << h << "\"><data encoding=\"csv\">\n"
      << coll.str()
      << "</data></layer>\n <objectgroup id=\"3\" name=\"Objects_Player\">\n  <object id=\"1\" "
         "name=\"Player\" x=\""
      << px << "\" y=\"" << py
      << "\" width=\"60\" height=\"60\"/>\n </objectgroup>\n <objectgroup id=\"4\" "
         "name=\"Objects_Doors\">\n  <object id=\"2\" name=\"Door_0\" x=\""
      << dx << "\" y=\"" << dy
      << "\" width=\"60\" height=\"60\"/>\n </objectgroup>\n <objectgroup id=\"5\" "
         "name=\"Objects_Enemys\">\n"
      << guards.str() << " </objectgroup>\n</map>\n";
    return m.str();
}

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
