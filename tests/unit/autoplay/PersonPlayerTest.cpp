// The person player: where its thumb lands, and that it plays a guarded room as a cautious
// person does, unseen to the strike.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Player.h"
#include "level/actors/ObjPlayer.h"
#include "tests/unit/level/LevelFixture.h"

namespace leveltest {
namespace {

using nv::autoplay::Thumb;

TEST(ThumbTest, LandsEvenlyWithinReachFromItsOwnDrawsOnly) {
    std::srand(5);
    const int expected = std::rand();
    std::srand(5);
    Thumb thumb(42, 20.0f), same(42, 20.0f), other(43, 20.0f);
    const nv::Vec2 aim(400, 600);
    int outerHalf = 0, quadrants[4] = {0, 0, 0, 0}, differs = 0;
    for (int i = 0; i < 400; ++i) {
        nv::Vec2 p = thumb.land(aim), q = same.land(aim), o = other.land(aim);
        float dx = p.x - aim.x, dy = p.y - aim.y;
        ASSERT_LE(std::hypot(dx, dy), 20.0f + 1e-3f);
        EXPECT_EQ(p, q);
        differs += !(p == o);
        // Evenly over the disc: three quarters of the landings lie beyond half the reach.
        outerHalf += std::hypot(dx, dy) > 10.0f;
        ++quadrants[(dx >= 0 ? 1 : 0) + (dy >= 0 ? 2 : 0)];
    }
    EXPECT_GT(outerHalf, 240);
    for (int n : quadrants) EXPECT_GT(n, 60);
    EXPECT_GT(differs, 390);
    EXPECT_EQ(std::rand(), expected);  // the game's stream is untouched
}

// One try of the person player, as the autoplay run plays it.
struct Outcome {
    bool won = false;
    int life = 0;
};

class PersonTest : public LevelTest {
protected:
    Outcome play(const std::vector<std::string>& rows, unsigned seed) {
        LayerKiller* level = startLevel(rows);
        std::unique_ptr<nv::autoplay::Player> person = nv::autoplay::makePersonPlayer(36, seed);
        person->startTry();
        for (int f = 0; f < 60 * 90 && !level->won && !level->lost; ++f) {
            frames(1);
            person->onFrame(level, f);
        }
        return {level->won, level->hero->life};
    }
};

// Two guards pace the middle of a room, each with its back to the other half of its walk:
// a person waits for a back to turn and strikes, never seen.
TEST_F(PersonTest, WinsAPatrolledRoomUnseen) {
    const std::vector<std::string> room = {
        "#########",  //
        "#.......#",  //
        "#.......#",  //
        "#.R.....#",  //
        "#.......#",  //
        "#.....L.#",  //
        "#.......#",  //
        "#.......#",  //
        "#...P...#",  //
        "#########",
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        Outcome o = play(room, seed);
        EXPECT_TRUE(o.won) << "seed " << seed;
        EXPECT_EQ(o.life, 100) << "seed " << seed;
        nv::Director::getInstance()->reset();
    }
}

}  // namespace
}  // namespace leveltest
