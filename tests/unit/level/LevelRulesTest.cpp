// The level's rules on tiny maps: the build, the entrance step, taps, locking and kills,
// the alarm, diamond drops, the camera and the path arrows.
#include "LevelFixture.h"

#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/actors/ObjectZuan.h"

namespace leveltest {
namespace {

// 7 x 8 open room; the hero spawns bottom-left, the door beside it.
const std::vector<std::string> kOpenRoom = {
    "#######",  //
    "#.....#",  //
    "#.....#",  //
    "#.....#",  //
    "#.....#",  //
    "#.....#",  //
    "#PD...#",  //
    "#######",
};

TEST_F(LevelTest, MapWithoutGuardsIsWonOnItsFirstFrame) {
    LayerKiller* level = startLevel(kOpenRoom);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->enemyTotal, 0);
    EXPECT_TRUE(level->won);
}

TEST_F(LevelTest, BuildReadsGeometryAndStartsTheEntranceStep) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    EXPECT_EQ(uiData::curTiledRowMax, 7);
    EXPECT_EQ(uiData::curTiledColMax, 8);
    EXPECT_EQ(uiData::curMapWidth, 560);
    EXPECT_EQ(uiData::curMapHight, 640);
    EXPECT_EQ(level->collGrid[0][7], 1);  // the top-left wall
    EXPECT_EQ(level->collGrid[1][1], 0);  // the spawn cell
    // The spawn is cell (1, 1); the entrance walks one cell up, its step began in the
    // first frame (11 frames a cell at speed 7) and its only arrow is gone with it.
    EXPECT_TRUE(level->heroPath.empty());
    EXPECT_EQ(level->hero->state, 1);
    EXPECT_EQ(level->hero->moveFramesLeft, 10);
    EXPECT_TRUE(level->pathArrows.empty());
    frames(11);
    EXPECT_EQ(ObjectBase::colOf(level->hero->getPosition()), 2);
    EXPECT_EQ(level->hero->state, 0);
    EXPECT_EQ(level->enemies.size(), 1u);
    EXPECT_FLOAT_EQ(level->enemies[0]->facing, 90.0f);  // "N": rotation 2, facing down
}

TEST_F(LevelTest, TapOnAWallMovesToAFreeNeighbourAndABoxedInWallDoesNothing) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    rows[3] = "#.###.#";
    rows[4] = "#.###.#";
    rows[5] = "#.###.#";
    LayerKiller* level = startLevel(rows);
    frames(12);
    // Cell (3, 3) is walled in on all eight sides: the tap is taken and ignored.
    tapMap(3 * 80 + 40, 3 * 80 + 40);
    EXPECT_TRUE(level->heroPath.empty());
    EXPECT_EQ(level->hero->state, 0);
    // Cell (2, 3) is a wall with free cells beside it: the hero heads for one of them.
    tapMap(2 * 80 + 40, 3 * 80 + 40);
    EXPECT_EQ(level->hero->state, 1);
    ASSERT_FALSE(level->heroPath.empty());
    EXPECT_EQ(level->collGrid[size_t(level->pathEndRow)][size_t(level->pathEndCol)], 0);
}

TEST_F(LevelTest, TappingAGuardLocksItAndTheTouchKillsIt) {
    auto rows = kOpenRoom;
    rows[4][4] = 'L';  // cell (4, 3), facing away from the hero's approach
    LayerKiller* level = startLevel(rows);
    frames(12);
    ObjectEnemy* guard = level->enemies[0];
    tapMap(guard->getPositionX(), guard->getPositionY());
    EXPECT_EQ(level->lockEnemy, guard);
    for (int i = 0; i < 200 && !guard->checkIsDead(); ++i) frames(1);
    EXPECT_TRUE(guard->checkIsDead());
    EXPECT_EQ(level->killCount, 1);
    EXPECT_TRUE(level->alarmFlag);
    EXPECT_EQ(level->alarmFrames, 999);  // set to 1000 by the kill, counted down that frame
    EXPECT_EQ(level->diamonds.size(), 5u);
    EXPECT_EQ(uiData::getTaskCurCount(0), 1);
}

TEST_F(LevelTest, ALaterKillRestartsTheAlarmAtAThousand) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    rows[2][5] = 'N';
    LayerKiller* level = startLevel(rows);
    level->alarmFlag = true;
    level->alarmFrames = 500;
    frames(1);
    EXPECT_EQ(level->alarmFrames, 499);
    ObjectEnemy* guard = level->enemies[0];
    level->hero->setPosition(guard->getPosition());  // the touch
    frames(1);
    EXPECT_TRUE(guard->checkIsDead());
    EXPECT_EQ(level->alarmFrames, 999);
    EXPECT_EQ(level->killCount, 1);
}

TEST_F(LevelTest, TheLastKillInTheFrameOfTheHerosDeathWinsTheLevel) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    level->hero->setPosition(level->enemies[0]->getPosition());
    frames(1);  // the kill
    EXPECT_EQ(level->killCount, 1);
    uiData::isVabrate = false;
    level->hero->life = 20;
    level->hero->hurtByEnemy();  // dies after the kill, before the next frame's checks
    frames(1);
    EXPECT_TRUE(level->won);
    EXPECT_FALSE(level->lost);
}

TEST_F(LevelTest, DiamondsFillFreeNeighboursFirstThenTheCentre) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    // Cell (1, 1): free neighbours right (2, 1), up (1, 2), right-up (2, 2).
    std::vector<_NODE> cells;
    LayerKiller::getZuanBorns(1, 1, cells);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ((std::pair{cells[1].row, cells[1].col}), (std::pair{2, 1}));
    EXPECT_EQ((std::pair{cells[2].row, cells[2].col}), (std::pair{1, 2}));
    EXPECT_EQ((std::pair{cells[3].row, cells[3].col}), (std::pair{2, 2}));
    level->addZuan(5, 120, 120, true);
    ASSERT_EQ(level->diamonds.size(), 5u);
    frames(20);  // the 0.3 s scatter is over
    const int expected[5][2] = {{2, 1}, {1, 2}, {2, 2}, {1, 1}, {2, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ObjectBase::rowOf(level->diamonds[size_t(i)]->getPosition()), expected[i][0]);
        EXPECT_EQ(ObjectBase::colOf(level->diamonds[size_t(i)]->getPosition()), expected[i][1]);
    }
}

TEST_F(LevelTest, ADiamondPausedInMidFlightIsRemovedWhenPlayResumes) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    frames(12);
    level->addZuan(5, 120, 120, false);
    auto flying = [&] {
        for (ObjectZuan* d : level->diamonds)
            if (d->state == 1) return true;
        return false;
    };
    for (int i = 0; i < 300 && !flying(); ++i) frames(1);
    ASSERT_TRUE(flying());
    LayerKiller::isInPauseGame = true;  // the online-time panel opens
    frames(300);
    LayerKiller::isInPauseGame = false;
    frames(1);
    EXPECT_TRUE(level->diamonds.empty());
    for (nv::Node* child : level->rootNode->getChildren())
        EXPECT_EQ(dynamic_cast<ObjectZuan*>(child), nullptr) << "left on the map";
}

TEST_F(LevelTest, CameraOffsetsFollowTheMapLimits) {
    LayerKiller* level = startLevel(kOpenRoom);
    uiData::mobileOffY = 0;
    uiData::curMapWidth = 13 * 80;
    uiData::curMapHight = 30 * 80;
    struct Case {
        float x, y;
        int left, bottom;
    } cases[] = {
        {400, 300, -40, 0},
        {600, 900, -240, -260},
        {13 * 80 - 1, 30 * 80 - 1, 760 - 13 * 80, 1320 - 30 * 80},
    };
    for (const Case& c : cases) {
        nv::Vec2 off = level->getViewPointCenter({c.x, c.y});
        EXPECT_EQ(int(off.x), c.left) << c.x << "," << c.y;
        EXPECT_EQ(int(off.y), c.bottom) << c.x << "," << c.y;
    }
    uiData::curMapWidth = 720;
    uiData::curMapHight = 1280;
    nv::Vec2 off = level->getViewPointCenter({100, 1200});
    EXPECT_EQ(off, nv::Vec2(40, 40));
}

TEST_F(LevelTest, ArrowsAreTrimmedCellByCellAsTheHeroWalks) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    frames(12);
    tapMap(1 * 80 + 40, 5 * 80 + 40);  // three cells straight up
    EXPECT_EQ(level->heroPath.size(), 3u);
    EXPECT_EQ(level->pathArrows.size(), 3u);
    frames(1);  // the first step began: the arrow on the hero's cell goes
    EXPECT_EQ(level->pathArrows.size(), 2u);
    frames(11);
    EXPECT_EQ(level->pathArrows.size(), 1u);
}

TEST_F(LevelTest, AGuardSeesInsideItsConeOnlyAndNotThroughWalls) {
    // A guard facing up at (3, 1); hero placed by hand.
    auto rows = kOpenRoom;
    rows[6] = "#PDU..#";
    rows[3] = "#..#..#";
    LayerKiller* level = startLevel(rows);
    ObjectEnemy* guard = level->enemies[0];
    ObjPlayer* hero = level->hero;
    hero->setState(0);
    level->heroPath.clear();
    guard->setPosition(ObjectBase::cellCenter(4, 1));
    struct Case {
        float dx, dy;
        bool seen;
    } cases[] = {
        {0, 160, true},   // two cells straight above
        {160, 0, false},  // to its right
        {0, 250, false},  // beyond the cone's reach
    };
    for (const Case& c : cases) {
        hero->setPosition(guard->getPosition() + nv::Vec2(c.dx, c.dy));
        EXPECT_EQ(guard->checkHeroIsInAttBox(hero), c.seen) << c.dx << "," << c.dy;
        guard->facing = -90;
    }
    // A wall beyond the hero, on the 240-pixel line, hides it as well.
    guard->setPosition(ObjectBase::cellCenter(3, 1));
    hero->setPosition(ObjectBase::cellCenter(3, 3));
    EXPECT_FALSE(guard->checkHeroIsInAttBox(hero));
}

TEST_F(LevelTest, AShotCostsTwentyLifeAndTintsTheHero) {
    auto rows = kOpenRoom;
    rows[1][5] = 'N';
    LayerKiller* level = startLevel(rows);
    uiData::isVabrate = false;
    ObjPlayer* hero = level->hero;
    EXPECT_FALSE(hero->hurtByEnemy());
    EXPECT_EQ(hero->life, 80);
    EXPECT_EQ(hero->roleNode->getColor(), (nv::Color3B{255, 240, 240}));
    EXPECT_TRUE(level->alarmFlag);
    for (int i = 0; i < 3; ++i) hero->hurtByEnemy();
    EXPECT_TRUE(hero->hurtByEnemy());
    EXPECT_TRUE(hero->checkIsDead());
    frames(1);
    EXPECT_TRUE(level->lost);
    hero->ReviveLife();
    EXPECT_FALSE(hero->hurtByEnemy());  // immune after the revive
    EXPECT_EQ(hero->life, hero->lifeMax);
}

// On a map ten cells wide the camera never moves sideways, and what was tapped stays on the
// screen all the way while the hero walks to it: the view follows the hero up the map, so
// the tapped cell comes down to meet it rather than sliding off.
TEST_F(LevelTest, ATappedCellNeverSlidesSidewaysNorOffScreenWhileTheHeroWalksToIt) {
    std::vector<std::string> rows(24, "#........#");
    rows.front() = rows.back() = "##########";
    rows[22] = "#P.D.....#";
    rows[1] = "#U#......#";  // a walled-in guard, so that the level is not won at once
    rows[2] = "###......#";
    LayerKiller* level = startLevel(rows);
    frames(12);  // the entrance step is over
    ASSERT_EQ(uiData::curMapWidth, 800);
    const nv::Vec2 tapped(600.0f, 1100.0f);  // on screen, far up and to the right
    const nv::Vec2 target =
        tapped - nv::Vec2(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY));
    tapMap(target.x, target.y);
    ASSERT_FALSE(level->heroPath.empty());
    for (int f = 0; f < 400 && !(level->heroPath.empty() && level->hero->state == 0); ++f) {
        frames(1);
        const nv::Vec2 onScreen =
            target + nv::Vec2(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY));
        ASSERT_EQ(LayerKiller::MapLeftX, -40) << "frame " << f;
        ASSERT_GE(onScreen.y, 0.0f) << "frame " << f;
        ASSERT_LE(onScreen.y, tapped.y) << "frame " << f;
    }
    EXPECT_EQ(ObjectBase::rowOf(level->hero->getPosition()), ObjectBase::rowOf(target));
    EXPECT_EQ(ObjectBase::colOf(level->hero->getPosition()), ObjectBase::colOf(target));
}

// The "!" and gun_ready come with the sighting; the first shot follows only when the gun's
// raising animation ends, at least half a second later, so a player can step out of sight.
TEST_F(LevelTest, AGuardsFirstShotComesHalfASecondAfterItSeesTheHero) {
    auto rows = kOpenRoom;
    rows[3][1] = 'N';  // three cells above the spawn: two above the hero after its entrance
    LayerKiller* level = startLevel(rows);
    uiData::isVabrate = false;
    ObjectEnemy* guard = level->enemies[0];
    int sighted = -1, shot = -1;
    for (int frame = 1; frame <= 200 && shot < 0; ++frame) {
        frames(1);
        if (sighted < 0 && guard->state == guard::kRaisingGun) sighted = frame;
        if (level->hero->life < level->hero->lifeMax) shot = frame;
    }
    ASSERT_GE(sighted, 0) << "the guard never saw the hero";
    ASSERT_GE(shot, 0) << "the guard never shot";
    EXPECT_GE(shot - sighted, 30);
}

}  // namespace
}  // namespace leveltest
