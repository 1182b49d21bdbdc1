// Taps on the map and the nearest guard by walking: what both players use to act.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Player.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/path/BFSAstarPath.h"

namespace nv::autoplay {

void tapMap(float x, float y) {
    Vec2 p(x + float(LayerKiller::MapLeftX), y + float(LayerKiller::MapLeftY));
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchTouchBegan(1, p);
    d->dispatchTouchEnded(1, p);
}

ObjectEnemy* nearestGuard(LayerKiller* level, int r, int c, bool aiming) {
    return nearestGuard(level->enemies, level->collGrid, r, c, aiming);
}

ObjectEnemy* nearestGuard(const std::vector<ObjectEnemy*>& guards, const CollisionGrid& grid,
                          int r, int c, bool aiming) {
    ObjectEnemy* nearest = nullptr;
    size_t bestSteps = size_t(1) << 30;
    for (ObjectEnemy* g : guards) {
        if (g->checkIsDead()) continue;
        if (aiming && !guard::aims(g->state)) continue;
        std::vector<_NODE> way;
        int gr = ObjectBase::rowOf(g->getPosition()), gc = ObjectBase::colOf(g->getPosition());
        size_t steps = 0;
        if (std::max(std::abs(gr - r), std::abs(gc - c)) > 1) {
            BFSAstarPath::getInstance()->seach_DFS_A(r, c, gr, gc, grid, way);
            if (way.empty()) continue;
            steps = way.size();
        }
        if (steps < bestSteps) bestSteps = steps, nearest = g;
    }
    return nearest;
}

}  // namespace nv::autoplay
