// What the screen shows the person player, and the figures the autoplay run counts by it:
// the warning before a guard's first shot and the sightings hidden under the HUD.
#include "PlayFigures.h"
#include "ScreenView.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjectEnemy.h"
#include "tests/unit/level/LevelFixture.h"

namespace leveltest {
namespace {

using nv::autoplay::PlayFigures;
using nv::autoplay::ScreenView;

// 9 x 17 cells (720 x 1360): with the hero at the top the camera shows the map's top 1280
// pixels, and the mini-map lies over cell (7, 15), the guard's. The hero's entrance step
// takes it two cells in front of the guard.
const std::vector<std::string> kTallRoom = {
    "#########",  //
    "#......L#",  //
    "#....P..#",  //
    "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
    "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
    "#.......#",  //
    "#########",
};

nv::Vec2 mapPointOf(const nv::Vec2& screen) {
    return screen - nv::Vec2(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY));
}

TEST_F(LevelTest, ScreenShowsWhatTheCameraFramesLessTheHud) {
    LayerKiller* level = startLevel(kTallRoom);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->minMapPanel, nullptr);
    ScreenView screen(level);
    const nv::Vec2 mini = level->minMapPanel->convertToWorldSpace(nv::Vec2(43, 45));
    struct Case {
        const char* where;
        nv::Vec2 map;
        bool shows, covered;
    };
    const Case cases[] = {
        {"screen centre", mapPointOf(nv::Vec2(360, 640)), true, false},
        {"under the mini-map", mapPointOf(mini), false, true},
        {"under the level label", mapPointOf(nv::Vec2(120, 1230)), false, true},
        {"above the screen", mapPointOf(nv::Vec2(360, 1400)), false, false},
        {"left of the screen", mapPointOf(nv::Vec2(-30, 640)), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screen.shows(c.map), c.shows) << c.where;
        EXPECT_EQ(screen.covered(c.map), c.covered) << c.where;
    }
}

// The sighting's warning: from the "!" (the gun starting up) to the first shot, about the
// length of the gun's raising animation (the timeline takes its first step in the frame it
// starts, so a frame or two less); and a guard that sees the hero from under the mini-map
// counts every frame it does, one in the open none.
TEST_F(LevelTest, FiguresCountTheWarningAndTheSightingsHiddenUnderTheHud) {
    struct Case {
        const char* guard;
        std::vector<std::string> rows;
        bool hidden;
    };
    std::vector<std::string> open = kTallRoom;
    open[1] = open[2] = "#.......#";
    open[6] = "#...L...#";
    open[7] = "#.P.....#";
    const Case cases[] = {{"under the mini-map", kTallRoom, true}, {"in the open", open, false}};
    for (const Case& c : cases) {
        LayerKiller* level = startLevel(c.rows);
        ASSERT_NE(level, nullptr);
        ObjectEnemy* guard = level->enemies.at(0);
        PlayFigures figures;
        figures.start();
        for (int f = 0; f < 120 && !level->lost; ++f) {
            frames(1);
            figures.onFrame(level, f);
        }
        EXPECT_NEAR(figures.sightToShot(), guard->actionFrames(guard::kActRaiseGun), 2) << c.guard;
        EXPECT_EQ(figures.hiddenSightFrames() > 0, c.hidden) << c.guard;
        nv::Director::getInstance()->reset();
    }
}

}  // namespace
}  // namespace leveltest
