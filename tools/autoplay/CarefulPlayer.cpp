// The careful player, the upper bound of what a player can do: it reads every guard's whole
// state from the level, foresees a second and a half ahead with up to 16 futures per guard
// (every patrol line, hunt or look-around it may pick next, never knowing which random draw
// the guard will make), and taps exactly where it aims. It sees a change on screen only a
// reaction time after it happens.
#include "CautiousPlayer.h"
#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjectEnemy.h"

namespace nv::autoplay {

namespace {

constexpr int kHorizon = 90;     // frames foreseen
constexpr int kMaxFutures = 16;  // foreseen futures per guard

class CarefulPlayer : public CautiousPlayer {
public:
    explicit CarefulPlayer(int reactionFrames) : CautiousPlayer(reactionFrames, kHorizon) {}

private:
    Reading read(LayerKiller* level, const World& w) override {
        Reading seen;
        for (ObjectEnemy* g : level->enemies) {
            if (g->checkIsDead()) continue;
            seen.guards.push_back(g);
            seen.futures.push_back(foresee(knownGuard(g), w, kHorizon, kMaxFutures));
            if (guard::aims(g->state)) seen.aiming.push_back(g);
        }
        return seen;
    }

    // Every guard is in view: a state it has just entered is the change.
    bool guardChanged(LayerKiller* level) override {
        for (ObjectEnemy* g : level->enemies)
            if (!g->checkIsDead() && g->stateFrames == 1) return true;
        return false;
    }

    void tap(const Vec2& p) override { tapMap(p.x, p.y); }
};

}  // namespace

std::unique_ptr<Player> makeCarefulPlayer(int reactionFrames) {
    return std::make_unique<CarefulPlayer>(reactionFrames);
}

}  // namespace nv::autoplay
