// Counting the warning before a shot and the sightings hidden under the HUD (PlayFigures.h).
#include "PlayFigures.h"

#include "ScreenView.h"
#include "data/uiData.h"
#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectEnemy.h"
#include "util/Tools.h"

namespace nv::autoplay {

namespace {

// The game's own noticing rule (ObjectEnemy::checkHeroIsInAttBox), without turning the
// guard: on reward levels a guard that is not walking notices the hero within 480 px.
bool seesHero(const ObjectEnemy* g, const LayerKiller* level) {
    const Vec2 me = g->getPosition(), him = level->hero->getPosition();
    if (uiData::isRewardMode)
        return g->state != guard::kWalking &&
               Tools::getDistance(int(him.x - me.x), int(him.y - me.y)) < guard::kRewardSightRange;
    return guard::sees(me, g->facing, him, level->collGrid);
}

}  // namespace

void PlayFigures::start() {
    states_.clear();
    raisedAt_.clear();
}

void PlayFigures::onFrame(const LayerKiller* level, int frame) {
    if (!level->hero || level->hero->checkIsDead()) return;
    const size_t n = level->enemies.size();
    states_.resize(n, guard::kCreated);
    raisedAt_.resize(n, -1);
    ScreenView screen(level);
    bool hidden = false;
    for (size_t i = 0; i < n; ++i) {
        const ObjectEnemy* g = level->enemies[i];
        if (g->checkIsDead()) continue;
        if (g->state != states_[i]) {
            if (g->state == guard::kRaisingGun) raisedAt_[i] = frame;
            if (g->state == guard::kShooting && states_[i] == guard::kRaisingGun &&
                raisedAt_[i] >= 0) {
                int warning = frame - raisedAt_[i];
                if (sightToShot_ < 0 || warning < sightToShot_) sightToShot_ = warning;
            }
            if (g->state != guard::kRaisingGun) raisedAt_[i] = -1;
            states_[i] = g->state;
        }
        hidden = hidden || (screen.covered(g->getPosition()) && seesHero(g, level));
    }
    if (hidden) ++hiddenSightFrames_;
}

}  // namespace nv::autoplay
