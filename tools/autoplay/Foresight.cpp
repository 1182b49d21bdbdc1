// Foreseeing guards: a copy of the guard's own per-frame logic (ObjectEnemy::doLogic) run on
// a GuardSim, where each random draw the guard would make forks the future instead.
#include "Foresight.h"

#include <algorithm>

#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/path/BFSAPath.h"
#include "util/Tools.h"

namespace nv::autoplay {

World readWorld(const LayerKiller* level) {
    World w;
    w.grid = &level->collGrid;
    w.rows = int(level->collGrid.size());
    w.cols = w.rows ? int(level->collGrid.front().size()) : 0;
    w.alarmFrames = level->alarmFlag ? std::max(level->alarmFrames, 1) : 0;
    w.heroRow = ObjectBase::rowOf(level->hero->getPosition());
    w.heroCol = ObjectBase::colOf(level->hero->getPosition());
    return w;
}

GuardSim knownGuard(const ObjectEnemy* g) {
    GuardSim s;
    s.pos = g->getPosition();
    s.facing = g->facing;
    s.state = g->state;
    s.stateFrames = g->stateFrames;
    s.moveFramesLeft = g->moveFramesLeft;
    s.moveStep = g->moveStep;
    s.path = g->path;
    s.dirIndex = g->dirIndex;
    s.scanFramesLeft = g->scanFramesLeft;
    s.scanStep = g->scanStep;
    // The guard looks again when its gun animation ends: once raised, then every shot.
    s.fireAt =
        g->actionFrames(g->state == guard::kRaisingGun ? guard::kActRaiseGun : guard::kActShoot);
    return s;
}

std::vector<_NODE> lineFrom(const World& w, const Vec2& pos, int d) {
    std::vector<_NODE> line;
    _NODE cell;
    cell.row = ObjectBase::rowOf(pos);
    cell.col = ObjectBase::colOf(pos);
    guard::straightLine(cell, d, *w.grid, w.rows, w.cols, line);
    if (line.size() < 2) return {};
    line.pop_back();
    return line;
}

namespace {

// The foreseen guard enters a state as ObjectEnemy::setState does: its counts restart.
void enter(GuardSim& s, int state) {
    s.state = state;
    s.stateFrames = 0;
    s.moveFramesLeft = 0;
}

// A guard that has stood out its stand: on alarm it may hunt the hero (a fork), then it
// walks on the way it faces, or else picks another way (a fork per free direction).
void leaveStand(GuardSim& s, const World& w, std::vector<GuardSim>& forks, bool mayFork) {
    if (w.alarmAt(s.frame) && mayFork) {
        GuardSim hunt = s;
        hunt.path.clear();
        BFSAPath::getInstance()->seach_DFS_A(ObjectBase::rowOf(s.pos), ObjectBase::colOf(s.pos),
                                             w.heroRow, w.heroCol, *w.grid, hunt.path);
        if (hunt.path.size() >= 2) {
            hunt.path.pop_back();
            enter(hunt, guard::kWalking);
            forks.push_back(std::move(hunt));
        }
    }
    std::vector<_NODE> line = lineFrom(w, s.pos, s.dirIndex);
    if (!line.empty()) {
        s.path = std::move(line);
        enter(s, guard::kWalking);
        return;
    }
    if (!s.chooses) return;
    bool chosen = false;
    for (int d = 0; d < 4; ++d) {
        std::vector<_NODE> other = lineFrom(w, s.pos, d);
        if (other.empty()) continue;
        GuardSim& into = chosen ? forks.emplace_back(s) : s;
        if (chosen && !mayFork) {
            forks.pop_back();
            continue;
        }
        into.dirIndex = d;
        into.facing = guard::kDirFacing[d];
        into.path = std::move(other);
        enter(into, guard::kWalking);
        chosen = true;
    }
}

// A walk that reached its end stands; the look-around the guard may start instead forks,
// one future per direction.
void endWalk(GuardSim& s, const World& w, std::vector<GuardSim>& forks, bool mayFork) {
    enter(s, guard::kStanding);
    for (int d = 0; d < 4 && mayFork; ++d) {
        std::vector<_NODE> line = lineFrom(w, s.pos, d);
        if (line.empty()) continue;
        GuardSim& scan = forks.emplace_back(s);
        scan.state = guard::kLookingAround;
        scan.dirIndex = d;
        scan.path = std::move(line);
        guard::LookAround turn = guard::lookAround(scan.facing, guard::kDirFacing[d]);
        scan.scanStep = turn.step;
        scan.scanFramesLeft = turn.frames;
    }
}

void walk(GuardSim& s, const World& w, std::vector<GuardSim>& forks, bool mayFork) {
    if (s.moveFramesLeft == 0) {
        if (s.path.empty()) {
            endWalk(s, w, forks, mayFork);
            return;
        }
        int frames = guard::cellFrames(w.alarmAt(s.frame));
        const _NODE next = s.path.back();
        Vec2 target = ObjectBase::cellCenter(next.row, next.col);
        s.moveFramesLeft = frames;
        s.moveStep = (target - s.pos) / float(frames);
        s.path.pop_back();
        s.facing = -Tools::getRad(s.pos, target) * guard::kRadToDeg;
    }
    s.pos = s.pos + s.moveStep;
    --s.moveFramesLeft;
}

// One frame of a guard's own logic; alternatives of a random choice go to `forks`.
void stepGuard(GuardSim& s, const World& w, std::vector<GuardSim>& forks, bool mayFork) {
    ++s.stateFrames;
    switch (s.state) {
        case guard::kStanding:
            if (s.stateFrames >= guard::kStandFrames) leaveStand(s, w, forks, mayFork);
            break;
        case guard::kWalking:
            walk(s, w, forks, mayFork);
            break;
        case guard::kShooting:
        case guard::kRaisingGun:
            // The gun comes down once the hero is out of sight; the guard then stands.
            if (s.stateFrames > s.fireAt + 2) {
                enter(s, guard::kStanding);
                s.path.clear();
            }
            break;
        case guard::kLookingAround:
            if (--s.scanFramesLeft > 0) {
                s.facing += s.scanStep;
            } else {
                enter(s, guard::kWalking);
            }
            break;
        default:
            break;
    }
    ++s.frame;
    bool aiming = guard::aims(s.state);
    bool fires = aiming && s.stateFrames >= s.fireAt - 3 && s.stateFrames <= s.fireAt + 2;
    s.poses.push_back({s.pos.x, s.pos.y, s.facing, !aiming || fires, fires});
}

}  // namespace

std::vector<std::vector<Pose>> foresee(GuardSim start, const World& w, int horizon,
                                       int maxFutures) {
    bool aiming = guard::aims(start.state);
    start.poses.push_back({start.pos.x, start.pos.y, start.facing, !aiming});

    std::vector<std::vector<Pose>> futures;
    std::vector<GuardSim> work{std::move(start)};
    while (!work.empty()) {
        GuardSim s = std::move(work.back());
        work.pop_back();
        while (s.frame < horizon) {
            std::vector<GuardSim> forks;
            bool mayFork = int(futures.size() + work.size()) + 1 < maxFutures;
            stepGuard(s, w, forks, mayFork);
            for (GuardSim& f : forks) {
                if (int(futures.size() + work.size()) + 1 >= maxFutures) break;
                work.push_back(std::move(f));
            }
        }
        futures.push_back(std::move(s.poses));
    }
    return futures;
}

}  // namespace nv::autoplay
