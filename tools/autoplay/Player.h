// What the autoplay run asks of a player: a look at the level every frame of a try, acting
// only through taps on the map, as a person does.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Types.h"
#include "level/path/PathNode.h"

class LayerKiller;
class ObjectEnemy;

namespace nv::autoplay {

class Player {
public:
    virtual ~Player() = default;
    // A new try of a level begins.
    virtual void startTry() = 0;
    // One frame of play, after the level's own update.
    virtual void onFrame(LayerKiller* level, int frame) = 0;
};

// Plans a safe way from cover to cover, knowing every guard's state (CarefulPlayer.cpp).
std::unique_ptr<Player> makeCarefulPlayer(int reactionFrames);
// Plans the same way from what the screen shows, and taps as a thumb does (PersonPlayer.cpp);
// its taps scatter by its own generator, seeded with `seed`.
std::unique_ptr<Player> makePersonPlayer(int reactionFrames, unsigned seed);
// Taps the nearest living guard whenever the hero stands idle (RushPlayer.cpp).
std::unique_ptr<Player> makeRushPlayer();

// Touch down and up at a map point (map pixels; the camera's offset is added).
void tapMap(float x, float y);

// Where a thumb's taps land: anywhere within `reach` pixels of the aim, evenly over the disc,
// drawn from its own generator (the game's C-library stream stays untouched, so the level
// plays the same random draws whoever taps).
class Thumb {
public:
    Thumb(unsigned seed, float reach);
    Vec2 land(Vec2 aim);

private:
    std::mt19937 draws_;
    float reach_;
};
// The living guard nearest the hero's cell (r, c) by the hero's walk, only one raising its
// gun or shooting when `aiming`; nullptr when none can be reached.
ObjectEnemy* nearestGuard(LayerKiller* level, int r, int c, bool aiming);
// The same among `guards` on `grid`.
ObjectEnemy* nearestGuard(const std::vector<ObjectEnemy*>& guards, const CollisionGrid& grid, int r,
                          int c, bool aiming);

}  // namespace nv::autoplay
