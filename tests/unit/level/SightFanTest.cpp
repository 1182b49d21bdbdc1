// Guard cones drawn as what the guard sees: rays through the collision grid, the rim of the
// fan along the walls, and a fan rebuilt only when its guard moves or turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "level/SightFan.h"
#include "level/actors/ObjectEnemy.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

constexpr float kTile = 80;
constexpr float kPi = 3.14159265f;

// grid[row][col] from text lines drawn top line first: '#' a wall, 'c' a crate (a value
// other than 0 and 1, which does not stop sight), '.' floor.
CollisionGrid gridFromText(const std::vector<std::string>& lines) {
    size_t h = lines.size(), w = lines[0].size();
    CollisionGrid g(w, std::vector<int32_t>(h, 0));
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            g[x][h - 1 - y] = lines[y][x] == '#' ? 1 : lines[y][x] == 'c' ? 2 : 0;
    return g;
}

TEST(SightRay, StopsAtTheFirstWallFaceOrTheMapEdge) {
    CollisionGrid g = gridFromText({
        "....#",
        "...#.",
        ".c#..",
        ".....",
    });
    const float s = std::sqrt(0.5f);
    struct {
        const char* what;
        nv::Vec2 from, dir;
        float expected;
    } cases[] = {
        {"open floor: the whole reach", {40, 40}, {1, 0}, 240},
        {"through a crate to the wall behind it", {40, 120}, {1, 0}, 120},
        {"the map's edge", {360, 40}, {1, 0}, 40},
        {"from inside a wall", {200, 120}, {1, 0}, 0},
        {"not between two walls that touch at a corner", {360, 200}, {-s, s}, 40 * std::sqrt(2.0f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sightRayLength(g, kTile, kTile, c.from, c.dir, 240), c.expected, 0.01f)
            << c.what;
}

TEST(SightRim, FollowsTheWallFaceAndReachesFullLengthInOpenView) {
    // A guard at (200, 360) facing right; the wall cell (3, 5) covers x 240..320, y 400..480
    // and hides the rays from 18.4 to 45 degrees up.
    CollisionGrid g = gridFromText({
        "#########",
        "#.......#",
        "#..#....#",
        "#.......#",
        "#.......#",
        "#.......#",
        "#.......#",
        "#########",
    });
    nv::Vec2 apex(200, 360);
    std::vector<nv::Vec2> rim = sightFanRim(g, kTile, kTile, apex, 0, kPi / 4, 240);
    ASSERT_GE(rim.size(), 16u);
    bool cornerSeen = false;
    for (const nv::Vec2& p : rim) {
        nv::Vec2 v = p - apex;
        float deg = std::atan2(v.y, v.x) * 180 / kPi;
        ASSERT_LE(std::fabs(deg), 45.01f);
        if (deg > 18.5f && deg < 45) {
            EXPECT_NEAR(p.y, 400, 0.01f) << "a ray at " << deg << " degrees passes the wall";
        } else if (deg < 18.4f) {
            EXPECT_NEAR(v.length(), 240, 0.01f) << "a ray at " << deg << " degrees is cut short";
        }
        cornerSeen = cornerSeen || (p - nv::Vec2(320, 400)).length() < 0.5f;
    }
    EXPECT_TRUE(cornerSeen) << "the rim cuts across the wall's corner";
}

using leveltest::LevelTest;

SightFan* fanOf(ObjectEnemy* guard) {
    for (nv::Node* child : guard->lightNode->getChildren())
        if (auto* fan = dynamic_cast<SightFan*>(child)) return fan;
    return nullptr;
}

TEST_F(LevelTest, ConeFanIsBuiltOnceForAStandingGuardAndAgainWhenItTurns) {
    LayerKiller* level = startLevel({
        "#######",
        "#.....#",
        "#.R.#.#",
        "#.....#",
        "#P.D..#",
        "#######",
    });
    ASSERT_EQ(level->enemies.size(), 1u);
    ObjectEnemy* guard = level->enemies[0];
    SightFan* fan = fanOf(guard);
    ASSERT_NE(fan, nullptr);
    auto* picture = dynamic_cast<nv::Sprite*>(guard->lightNode->getChildByName("Sprite_light"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isVisible()) << "the plain picture would light the floor behind walls";

    // The test director draws nothing: the rim is asked for as each frame's draw would.
    fan->rim();
    for (int i = 0; i < 30; ++i) {  // a guard stands 61 frames before it patrols
        frames(1);
        fan->rim();
    }
    EXPECT_EQ(fan->rebuilds(), 1);
    // Facing right at (200, 280), the wall (4, 3) two cells ahead stops the rays at
    // x = 320, 120 from the guard, for every ray within 18 degrees of the axis.
    nv::Vec2 apex = picture->getParentToNodeTransform().apply({0, 0});
    int ahead = 0;
    for (const nv::Vec2& p : fan->rim()) {
        nv::Vec2 v = p - apex;
        if (std::fabs(std::atan2(v.y, v.x)) > 17 * kPi / 180) continue;
        ++ahead;
        EXPECT_NEAR(v.x, 120, 0.5f);
    }
    EXPECT_GE(ahead, 5);

    guard->lightNode->setRotation(90);  // turned to face down
    fan->rim();
    EXPECT_EQ(fan->rebuilds(), 2);
}

// A walking guard's rim moves with it and is cast again only when that could show: when
// it enters another cell, or, once a wall cuts the rim, when it has walked 8 pixels from
// where the rim was cast. A rim no wall comes near stays as it is.
TEST_F(LevelTest, WalkingGuardsRimIsCastAgainOnlyWhenTheDifferenceCouldShow) {
    const std::vector<std::string> open = {
        "###############", "#.............#", "#.............#", "#.............#",
        "#.............#", "#.............#", "#.............#", "#......R......#",
        "#.............#", "#.............#", "#.............#", "#.............#",
        "#.............#", "#P.D..........#", "###############",
    };
    const std::vector<std::string> nearWall = {
        "#######", "#.....#", "#.R.#.#", "#.....#", "#P.D..#", "#######",
    };
    struct Case {
        const char* name;
        const std::vector<std::string>* map;
        nv::Vec2 walk;
        bool recast;
    } cases[] = {
        {"open floor, 30 px", &open, {30, 0}, false},
        {"open floor, 30 px sideways", &open, {0, -30}, false},
        {"open floor, into the next cell", &open, {45, 0}, true},
        {"wall ahead, 7 px", &nearWall, {7, 0}, false},
        {"wall ahead, 9 px", &nearWall, {9, 0}, true},
        {"wall ahead, 6 px back and 6 px up", &nearWall, {-6, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerKiller* level = startLevel(*c.map);
        ASSERT_EQ(level->enemies.size(), 1u);
        ObjectEnemy* guard = level->enemies[0];
        SightFan* fan = fanOf(guard);
        ASSERT_NE(fan, nullptr);
        const std::vector<nv::Vec2> before = fan->rim();
        const int cast = fan->rebuilds();
        guard->lightNode->setPosition(guard->lightNode->getPosition() + c.walk);
        const std::vector<nv::Vec2>& after = fan->rim();
        EXPECT_EQ(fan->rebuilds(), cast + (c.recast ? 1 : 0));
        if (!c.recast) {
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
        }
    }
}

}  // namespace
