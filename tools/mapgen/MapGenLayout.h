// The level map generator: lays out rooms, corridors and doorways of walls, puts cover in
// the rooms, the hero's entrance at the bottom and the guards on patrol lines and in rooms.
// Difficulty (map size, guard count, patrol share, less cover, and how much of the way in to
// each guard another guard watches) rises with the level number in waves of ten levels,
// with relief levels in between.
#pragma once

#include <cstdint>

#include "MapGenPlan.h"

namespace mapgen {

// What a level number asks of its map. Values in thousandths where noted.
struct LevelShape {
    int difficulty = 0;  // 0..1000
    int width = 0;       // cells across
    int height = 0;      // cells up
    int guards = 0;
    int patrolShare = 0;   // thousandths of the guards placed on long patrol lines
    int cover = 0;         // cover pieces per thousand room cells
    bool relief = false;   // a breather level: fewer guards, more cover, open layout
    int watcherShare = 0;  // thousandths of the guards posted to cover another's way in
    int exposure = 0;      // the approach exposure (MapGenSight.h) the level aims at
};

// harder (0..kMaxHarder) adds steps beyond the level's own curve: each step posts two more
// guards, all of them watchers where they can be, with less cover and a higher aimed exposure.
constexpr int kMaxHarder = 8;
LevelShape levelShape(int level, int harder = 0);

// Level maps 1..500 ("map_%d.tmx").
MapPlan generateLevel(int level, uint64_t seed, int harder = 0);
// Reward maps 1..3: open arenas with many guards.
MapPlan generateRewardMap(int index, uint64_t seed);
// The tutorial map: guard 1 at (10, 4), a hiding spot at (7, 6), guard 2 at (4, 1).
MapPlan tutorialMap();

}  // namespace mapgen
