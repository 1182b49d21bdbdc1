// `nightvane --headless --autoplay N`: a careful player that plays N levels from the
// current save and reports, per level, whether it won, in how many tries and frames. It
// goes for the nearest guard whose whole way lies outside every living guard's cone, and
// waits while there is none. It is the measure of the levels, not part of the game.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "RunnerOptions.h"
#include "data/uiData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/path/BFSAstarPath.h"
#include "util/Tools.h"

namespace nv::runner {

namespace {

constexpr int kMaxTries = 5;
constexpr int kMaxFramesPerTry = 60 * 240;  // four minutes of play
constexpr int kPatienceFrames = 900;        // then it goes anyway

// Whether a guard could see a map point now: its cone (with a margin) and a clear line.
bool inSight(const ObjectEnemy* guard, const Vec2& p, const CollisionGrid& grid) {
    if (guard->checkIsDead()) return false;
    const Vec2 g = guard->getPosition();
    if (!Tools::isPointInSector(int(guard->facing), int(g.x), int(g.y), 110, 300, int(p.x),
                                int(p.y)))
        return false;
    float a = Tools::getRad(g, p);
    float dist = g.distance(p);
    for (float d = 16; d < dist; d += 16) {
        Vec2 s = Tools::getXY(g, d, a);
        if (!ObjectBase::checkCanMoveTileXY(ObjectBase::rowOf(s), ObjectBase::colOf(s), grid))
            return false;
    }
    return true;
}

struct Plan {
    ObjectEnemy* target = nullptr;
    std::vector<_NODE> path;
};

// Every living guard the hero can reach, nearest way first.
std::vector<Plan> reachableGuards(LayerKiller* level) {
    std::vector<Plan> plans;
    const Vec2 h = level->hero->getPosition();
    for (ObjectEnemy* guard : level->enemies) {
        if (guard->checkIsDead()) continue;
        Plan plan{guard, {}};
        BFSAstarPath::getInstance()->seach_DFS_A(
            ObjectBase::rowOf(h), ObjectBase::colOf(h), ObjectBase::rowOf(guard->getPosition()),
            ObjectBase::colOf(guard->getPosition()), level->collGrid, plan.path);
        if (!plan.path.empty()) plans.push_back(std::move(plan));
    }
    std::stable_sort(plans.begin(), plans.end(),
                     [](const Plan& a, const Plan& b) { return a.path.size() < b.path.size(); });
    return plans;
}

// No living guard sees any cell of the way now; the target is allowed to see only the
// last cells before it, which the hero crosses before a gun is up.
bool wayIsSafe(LayerKiller* level, const Plan& plan) {
    // The path runs destination first; its end is the hero's own cell.
    size_t n = plan.path.size();
    for (size_t k = 1; k < n; ++k) {
        size_t index = n - 1 - k;
        const _NODE& cell = plan.path[index];
        Vec2 p = ObjectBase::cellCenter(cell.row, cell.col);
        for (ObjectEnemy* guard : level->enemies) {
            if (guard == plan.target && index <= 1) continue;
            if (inSight(guard, p, level->collGrid)) return false;
        }
    }
    return true;
}

void tapMap(const Vec2& m) {
    Vec2 p(m.x + float(LayerKiller::MapLeftX), m.y + float(LayerKiller::MapLeftY));
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->dispatchTouchBegan(1, p);
    d->dispatchTouchEnded(1, p);
}

// One try at the current level; returns won, and the frames played.
bool playOnce(int* framesPlayed) {
    Director* director = Director::getInstance();
    director->replaceScene(LayerKiller::createScene());
    director->mainLoop();
    int waited = 0;
    for (int frame = 0; frame < kMaxFramesPerTry; ++frame) {
        director->mainLoop();
        LayerKiller* level = LayerKiller::instance;
        *framesPlayed = frame + 1;
        if (!level || !level->hero) return false;
        if (level->won) return true;
        if (level->lost) return false;

        if (LayerKiller::isInPauseGame) continue;
        if (level->hero->state != 0) continue;
        std::vector<Plan> plans = reachableGuards(level);
        if (plans.empty()) continue;
        const Plan* chosen = nullptr;
        for (const Plan& plan : plans) {
            if (wayIsSafe(level, plan)) {
                chosen = &plan;
                break;
            }
        }
        if (!chosen && waited >= kPatienceFrames) chosen = &plans.front();
        if (chosen) {
            tapMap(chosen->target->getPosition());
            waited = 0;
        } else {
            ++waited;
        }
    }
    return false;
}

}  // namespace

int runAutoplay(int levels) {
    Director* director = Director::getInstance();
    // Drawing is not needed to play; without it a level takes milliseconds.
    Renderer* renderer = director->getRenderer();
    director->setRenderer(nullptr);
    uiData::getInstance();
    if (uiData::teachIndex <= 2) uiData::teachIndex = 3;  // the tutorial map is not a level

    const int first = uiData::curMapID;
    int notWon = 0;
    std::vector<int> firstTry(10, 0), played(10, 0);
    for (int i = 0; i < levels && uiData::curMapID < uiData::kLevelCount; ++i) {
        int level = uiData::curMapID;
        int tries = 0, frames = 0, total = 0;
        bool won = false;
        while (!won && tries < kMaxTries) {
            ++tries;
            won = playOnce(&frames);
            total += frames;
        }
        std::printf("{\"level\": %d, \"won\": %s, \"tries\": %d, \"frames\": %d}\n", level + 1,
                    won ? "true" : "false", tries, total);
        std::fflush(stdout);
        int block = std::min(level / 50, 9);
        ++played[size_t(block)];
        if (won && tries == 1) ++firstTry[size_t(block)];
        if (!won) ++notWon;
        if (level + 1 >= uiData::kLevelCount) break;
        uiData::curMapID = level + 1;
    }
    for (size_t b = 0; b < played.size(); ++b) {
        if (played[b] == 0) continue;
        std::printf("{\"levels\": \"%zu-%zu\", \"firstTryWinRate\": %.2f}\n", b * 50 + 1,
                    b * 50 + 50, double(firstTry[b]) / double(played[b]));
    }
    uiData::curMapID = first;
    director->setRenderer(renderer);
    return notWon == 0 ? 0 : 1;
}

}  // namespace nv::runner
