// The level map generator: a map ten cells wide, an entrance room at the bottom (from level
// 51 a first room, MapGenFirstRoom.h) and, above it, bands of layout ideas (MapGenIdeas.h)
// joined by doorways, each idea with its guards' posts. Difficulty comes from which ideas are
// stacked, how many of their posts are manned and how many watchers cover the other guards' ways
// in, rising in waves of ten levels: each ten eases on its first and fifth level and peaks on its
// ninth.
#pragma once

#include <cstdint>

#include "MapGenPlan.h"

namespace mapgen {

constexpr int kMapWidth = 10;  // cells across: 720 px shows nine, so at most 40 px a side hide

// What a level number asks of its map.
struct LevelShape {
    int difficulty = 0;   // 0..1000
    bool relief = false;  // a breather: fewer bands and guards, nobody watching the others
    int sections = 1;     // bands of layout ideas above the entrance room
    int perSection = 1;   // posts manned in each band
    int watchers = 0;     // guards posted to cover the others' ways in
    int cover = 0;        // cover pieces per thousand room cells
    int exposure = 0;     // the approach exposure (MapGenSight.h) the level aims at
};

// harder (0..kMaxHarder) adds steps beyond the level's own curve: each step posts one more
// watcher, with less cover and a higher aimed exposure.
constexpr int kMaxHarder = 10;
LevelShape levelShape(int level, int harder = 0);

// Level maps 1..500 ("map_%d.tmx").
MapPlan generateLevel(int level, uint64_t seed, int harder = 0);
// Reward maps 1..3: open arenas with many guards.
MapPlan generateRewardMap(int index, uint64_t seed);
// The tutorial map: guard 1 at (10, 4), a hiding spot at (7, 6), guard 2 at (4, 1).
MapPlan tutorialMap();

}  // namespace mapgen
