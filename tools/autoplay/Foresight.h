// The guards' next steps as a player foresees them: each guard is stepped frame by frame
// the way the guard steps itself, from what the player knows of it, and every random choice
// it may make forks another future. The planners read the poses this gives.
#pragma once

#include <vector>

#include "engine/core/Types.h"
#include "level/path/PathNode.h"

class LayerKiller;
class ObjectEnemy;

namespace nv::autoplay {

// A guard at one foreseen frame.
struct Pose {
    float x = 0, y = 0, facing = 0;
    // Whether a sighting now costs the hero: a guard raising its gun or shooting sees no
    // one new and only looks again when its animation ends, the moment it fires.
    bool watches = true;
    bool fires = false;  // its gun is up and it fires about now
};

// The level as the planners read it: the map is known whole (the mini-map shows its walls).
struct World {
    const CollisionGrid* grid = nullptr;
    int rows = 0, cols = 0;
    int alarmFrames = 0;  // frames of alarm still to run (0: none)
    int heroRow = 0, heroCol = 0;

    bool free(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && (*grid)[size_t(r)][size_t(c)] != 1;
    }
    bool alarmAt(int t) const { return alarmFrames - t > 0; }
};
World readWorld(const LayerKiller* level);

// What a player knows of one guard, in the guard's own terms, and how it steps it on.
struct GuardSim {
    Vec2 pos;
    float facing = 0;
    int state = 0;
    int stateFrames = 0;
    int moveFramesLeft = 0;
    Vec2 moveStep;
    std::vector<_NODE> path;
    int dirIndex = 0;
    int scanFramesLeft = 0;
    float scanStep = 0;
    int fireAt = 0;  // raising the gun or shooting: the frame of the state it looks again
    // Whether the guard's choices are foreseen at all: a player who knows nothing of them
    // sees a standing guard stay as it stands wherever the guard would have to choose.
    bool chooses = true;
    int frame = 0;
    std::vector<Pose> poses;
};

// Everything there is to know of a guard, as the level holds it.
GuardSim knownGuard(const ObjectEnemy* g);

// Every foreseen future of a guard: horizon + 1 poses each, from now, at most maxFutures.
std::vector<std::vector<Pose>> foresee(GuardSim start, const World& w, int horizon, int maxFutures);

// The straight line from `pos`'s cell in patrol direction d, start cell removed (empty when
// a wall is next).
std::vector<_NODE> lineFrom(const World& w, const Vec2& pos, int d);

}  // namespace nv::autoplay
