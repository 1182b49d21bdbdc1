// The cautious players' planner: a hero with no way out of a cone in time does not stand out
// a few safe frames in a cell that a raised gun is about to fire into.
#include <gtest/gtest.h>

#include <vector>

#include "Planner.h"
#include "data/uiData.h"
#include "level/actors/ObjectBase.h"

namespace {

using nv::autoplay::Futures;
using nv::autoplay::Planner;
using nv::autoplay::Pose;
using nv::autoplay::World;

constexpr int kSize = 9;      // a walled room of 7 x 7 floor cells
constexpr int kHorizon = 60;  // the person's look ahead
constexpr int kFacingDown = 90;

class PlannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        uiData::curTiledWidth = uiData::curTiledHight = 80;
        uiData::curTiledRowMax = uiData::curTiledColMax = kSize;
        grid.assign(kSize, std::vector<int32_t>(kSize, 0));
        for (int i = 0; i < kSize; ++i)
            grid[0][size_t(i)] = grid[kSize - 1][size_t(i)] = grid[size_t(i)][0] =
                grid[size_t(i)][kSize - 1] = 1;
        world.grid = &grid;
        world.rows = world.cols = kSize;
        world.heroRow = 4;
        world.heroCol = 1;
    }

    // One guard three cells above the hero, facing it, that looks only from frame `from`
    // on (before that its gun is coming up); `fires` says it shoots then, for six frames.
    Futures guardAbove(int from, bool fires) const {
        nv::Vec2 at = ObjectBase::cellCenter(4, 4);
        std::vector<Pose> poses;
        for (int t = 0; t <= kHorizon; ++t) {
            bool window = t >= from && t < from + 6;
            poses.push_back(
                {at.x, at.y, float(kFacingDown), fires ? window : t >= from, fires && window});
        }
        return {{poses}};
    }

    std::vector<std::vector<int32_t>> grid;
    World world;
};

TEST_F(PlannerTest, AWayThatEndsUnderAFiringGunCountsAsNoWay) {
    struct Case {
        const char* what;
        bool fires;
        bool stuck;
    };
    // Every cell the hero reaches in time stays in the cone (with the planner's margin):
    // the search keeps only a wait of a few frames. A gun that fires then makes it no plan
    // at all; a guard that only looks leaves the wait as the best there is.
    for (const Case& c : {Case{"a gun firing at frame 8", true, true},
                          Case{"a guard looking from frame 8", false, false}}) {
        Planner planner(world, guardAbove(8, c.fires), kHorizon, 11, 16, 1);
        bool attack = true;
        nv::autoplay::Step step = planner.plan(&attack, 0);
        EXPECT_FALSE(attack) << c.what;
        EXPECT_EQ(planner.stuck(), c.stuck) << c.what;
        if (!c.stuck) {
            EXPECT_EQ(step.row, world.heroRow) << c.what;  // it waits where it is
            EXPECT_EQ(step.col, world.heroCol) << c.what;
        }
    }
}

}  // namespace
