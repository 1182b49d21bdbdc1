// The generator's difficulty model: how much of the way in to each guard lies under another
// guard's cone, and for how long. A guard watches from its post along its facing, then
// walks its patrol line facing ahead and stands at the line's end; the share of that round
// in which a cell is seen is how long the cell is watched. The cells a hero crosses to
// strike a guard are those within two cells of it.
#pragma once

#include <cstddef>
#include <vector>

#include "MapGenPlan.h"

namespace mapgen {

// The game's sighting rule on the plan's cells: a 90-degree cone three cells deep around
// `facing`, and no wall or cover on any of the 15 samples of the full three-cell line from
// the guard's cell centre toward the target's (even beyond the target).
bool coneSees(const MapPlan& plan, int gx, int gy, int facing, int tx, int ty);

// Thousandths of the round of guard `g` (its post, then its patrol line) in which it sees
// cell (x, y).
int watchShare(const MapPlan& plan, const GuardPlan& g, int x, int y);

// The free cells the hero crosses to strike guard `g`: within two cells of it, itself left
// out.
std::vector<std::pair<int, int>> approachCells(const MapPlan& plan, const GuardPlan& g);

// Thousandths: for each guard, the mean over its approach cells of the share of time another
// guard watches the cell (several watchers combine as independent chances), averaged over
// the guards. 0 when no guard covers another, 1000 when every way in is always watched.
int approachExposure(const MapPlan& plan, std::vector<int>* perGuard = nullptr);

// The first guard (index, from `from` on) every free cell next to which lies in another
// guard's cone at the start, so that it cannot be struck unseen when play begins; -1 when
// every guard from `from` on has a way in. A stamped formation's guards (the first ones)
// are left out this way: they are meant to cover each other.
int guardWithoutWayIn(const MapPlan& plan, size_t from = 0);

}  // namespace mapgen
