// A generated plan checked with the hero's move rules (see MapGenCheck.h).
#include "MapGenCheck.h"

#include "MapGenReach.h"
#include "MapGenSight.h"

namespace mapgen {

std::string planFault(const MapPlan& plan) {
    Grid grid = collisionGrid(plan);
    if (!isFreeCell(grid, plan.spawnX, plan.spawnY) ||
        !isFreeCell(grid, plan.spawnX, plan.spawnY + 1))
        return "the spawn cell or the cell above it is blocked";
    if (!isFreeCell(grid, plan.doorX, plan.doorY)) return "the door stands on a wall";
    if (plan.guards.empty()) return "no guards";
    Reach reach(grid, plan.spawnX, plan.spawnY);
    for (size_t i = 0; i < plan.guards.size(); ++i) {
        const auto& g = plan.guards[i];
        if (!isFreeCell(grid, g.x, g.y) || !reach.reached(g.x, g.y))
            return "guard " + std::to_string(i + 1) + " cannot be reached";
    }
    // No guard sees the hero where it enters or where its first step takes it.
    for (size_t i = 0; i < plan.guards.size(); ++i) {
        const auto& g = plan.guards[i];
        if (coneSees(plan, g.x, g.y, g.facing, plan.spawnX, plan.spawnY) ||
            coneSees(plan, g.x, g.y, g.facing, plan.spawnX, plan.spawnY + 1))
            return "guard " + std::to_string(i + 1) + " sees the entrance";
    }
    // A first room's guards cover each other on purpose; every other guard has a way in.
    if (int g = guardWithoutWayIn(plan, static_cast<size_t>(plan.firstRoomGuards)); g >= 0)
        return "every cell next to guard " + std::to_string(g + 1) +
               " lies in another guard's cone";
    return {};
}

}  // namespace mapgen
