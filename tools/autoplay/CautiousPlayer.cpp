// The look-and-tap loop of the cautious players. A change on screen (a guard that raises its
// gun, stops, sets off, starts to turn, or the alarm) catches the eye, and the player sees it
// a reaction time later: until then it keeps to the way it chose, and then it looks at once.
// While walking it looks about every three quarters of a second, as a person does between
// taps; while it waits, or a gun is up, it watches every few frames.
#include "CautiousPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"

namespace nv::autoplay {

namespace {

// Frames between looks while walking.
constexpr int kGlance = 45;
// Cells to a guard aiming at it that a hero seen wherever it goes strikes rather than flees.
constexpr int kStrikeReach = 2;

bool within(const ObjectEnemy* g, int r, int c, int cells) {
    return std::abs(ObjectBase::rowOf(g->getPosition()) - r) <= cells &&
           std::abs(ObjectBase::colOf(g->getPosition()) - c) <= cells;
}

}  // namespace

CautiousPlayer::CautiousPlayer(int reactionFrames, int horizon)
    : reaction_(reactionFrames), horizon_(horizon) {}

void CautiousPlayer::startTry() {
    restUntil_ = 0;
    nextLook_ = 0;
    alarm_ = false;
    kills_ = 0;
    noticeAt_ = -1;
    plan_ = Plan();
    planIndex_ = 0;
    forget();
}

void CautiousPlayer::onFrame(LayerKiller* level, int frame) {
    ObjPlayer* hero = level->hero;
    // The alarm a kill sets off is no news to the player who struck.
    bool changed = level->alarmFlag && !alarm_ && level->killCount == kills_;
    kills_ = level->killCount;
    changed = guardChanged(level) || changed;
    alarm_ = level->alarmFlag;
    if (changed && noticeAt_ < 0) {
        noticeAt_ = frame + reaction_;
        nextLook_ = std::min(nextLook_, noticeAt_);
    }
    if (noticeAt_ >= 0 && frame < noticeAt_) {
        keepToPlan(level, frame);
        return;
    }
    // A strike under way follows its guard by itself.
    if (level->lockEnemy && !level->lockEnemy->checkIsDead()) return;
    bool atCentre = hero->state == 0 || (hero->state == 1 && hero->moveFramesLeft == 0);
    if (!atCentre) return;
    if (hero->state == 0 && frame < restUntil_) return;
    if (frame < nextLook_) return;
    int r = ObjectBase::rowOf(hero->getPosition()), c = ObjectBase::colOf(hero->getPosition());
    noticeAt_ = -1;
    nextLook_ = frame + decide(level, frame);
    planIndex_ = 0;
    bool stays = level->heroPath.empty() && r == ObjectBase::rowOf(hero->getPosition()) &&
                 c == ObjectBase::colOf(hero->getPosition()) && !level->lockEnemy;
    restUntil_ = stays ? frame + kWaitFrames : 0;
}

int CautiousPlayer::decide(LayerKiller* level, int frame) {
    plan_.way.clear();
    plan_.strike = nullptr;
    ObjPlayer* hero = level->hero;
    World w = readWorld(level);
    Reading seen = read(level, w);
    if (seen.futures.empty()) return 0;
    int glance = seen.aiming.empty() ? kGlance : 0;

    int orth = std::max(1, int(80.0f / hero->speed));
    int diag = std::max(1, int(114.0f / hero->speed));
    // The cells the hero walks while a gun comes up, less a step of margin: a guard that
    // near is struck before it can shoot. (Any guard shows how long its gun takes.)
    int raise = 0;
    for (ObjectEnemy* g : level->enemies)
        raise = std::max(raise, g->actionFrames(guard::kActRaiseGun));
    int close = std::clamp(raise / orth - 1, 0, 2);
    Planner planner(w, std::move(seen.futures), horizon_, orth, diag, close);
    bool attack = false;
    Step step = planner.plan(&attack, glance);
    for (Step cell : planner.way()) plan_.way.push_back({cell.row, cell.col, frame + cell.arrives});
    if (planner.strikes()) plan_.strike = seen.guards[size_t(planner.target())];
    if (attack) {
        // Strike the guard the planner found unwatched to strike.
        tapGuard(seen.guards[size_t(planner.target())]);
        return 0;
    }
    if (planner.stuck()) {
        escape(level, w, seen, planner);
        return 0;
    }
    if (step.row == w.heroRow && step.col == w.heroCol) {
        // Wait here: a tap on the hero's own cell finds no way and stops the walk.
        if (!level->heroPath.empty()) tapCell(w.heroRow, w.heroCol);
        return 0;
    }
    tapCell(step.row, step.col);
    // The player looks again when the hero gets there, or after a glance.
    return glance > 0 ? std::min(glance, std::max(step.arrives, 1)) : 0;
}

// Seen whatever it does: strike the guard that aims at it when it is near enough to reach
// before long, or when no step gets out of a firing gun's way; otherwise get out of the
// cones as fast as it can.
void CautiousPlayer::escape(LayerKiller* level, const World& w, const Reading& seen,
                            Planner& planner) {
    ObjectEnemy* g = nearestGuard(seen.aiming, level->collGrid, w.heroRow, w.heroCol, true);
    bool shot = false;
    Step flee = planner.leastSeen(&shot);
    if (g && (within(g, w.heroRow, w.heroCol, kStrikeReach) || shot)) {
        tapGuard(g);
        return;
    }
    if (flee.row != w.heroRow || flee.col != w.heroCol)
        tapCell(flee.row, flee.col);
    else if (!level->heroPath.empty())
        tapCell(w.heroRow, w.heroCol);
}

// At each cell of the way the player taps the next one when the way leaves, and at its end
// strikes the guard it led to.
void CautiousPlayer::keepToPlan(LayerKiller* level, int frame) {
    ObjPlayer* hero = level->hero;
    if (level->lockEnemy || !level->heroPath.empty() || hero->state != 0) return;
    int r = ObjectBase::rowOf(hero->getPosition()), c = ObjectBase::colOf(hero->getPosition());
    const std::vector<Step>& way = plan_.way;
    while (planIndex_ + 1 < way.size() && (way[planIndex_].row != r || way[planIndex_].col != c))
        ++planIndex_;
    if (planIndex_ >= way.size() || way[planIndex_].row != r || way[planIndex_].col != c) return;
    // Stand out the waits: the way leaves this cell after its last frame here.
    size_t last = planIndex_;
    while (last + 1 < way.size() && way[last + 1].row == r && way[last + 1].col == c) ++last;
    planIndex_ = last;
    if (last + 1 < way.size()) {
        if (frame >= way[last].arrives) tapCell(way[last + 1].row, way[last + 1].col);
        return;
    }
    ObjectEnemy* g = plan_.strike;
    if (g && !g->checkIsDead() && within(g, r, c, 1)) tapGuard(g);
}

void CautiousPlayer::tapCell(int row, int col) {
    tap(ObjectBase::cellCenter(row, col));
}

void CautiousPlayer::tapGuard(const ObjectEnemy* g) {
    tap(g->getPosition());
}

}  // namespace nv::autoplay
