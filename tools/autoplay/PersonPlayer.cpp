// The person player, the yardstick the levels are tuned against: it plays as a person with a
// phone does. It sees the guards the screen shows at the current camera (not those under the
// HUD, the mini-map or a banner) and, of the others, only the mini-map's dots: where they
// are, not where they face, so it keeps out of sight of every way a dot could face. Of a
// guard in view it reads what the screen shows (where it walks and faces now, how far its gun
// is up, which way it turns) and foresees about a second of that, never the guard's random
// choices: a guard that stands stays standing unless it has stood its while facing open
// floor, a walker keeps to its straight line. It sees a change a reaction time after it
// happens, plans the same cautious way as the careful player, and its taps land up to 20 px
// from where it aims.
#include <cmath>

#include "CautiousPlayer.h"
#include "ScreenView.h"
#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"

namespace nv::autoplay {

namespace {

constexpr int kHorizon = 60;          // frames foreseen: about a second
constexpr float kTapScatter = 20.0f;  // pixels a tap may land from its aim

// The patrol direction nearest a facing in degrees.
int directionOf(float facing) {
    int best = 0;
    float bestGap = 1e9f;
    for (int d = 0; d < 4; ++d) {
        float gap = std::fabs(std::remainder(facing - guard::kDirFacing[d], 360.0f));
        if (gap < bestGap) bestGap = gap, best = d;
    }
    return best;
}

// What the person remembers of a guard from the frames before.
struct Memory {
    bool inView = false;
    int state = guard::kCreated;
    int direction = -1;  // of its walk
    int since = -1;      // the frame it was seen to enter its state (-1: not seen)
};

class PersonPlayer : public CautiousPlayer {
public:
    PersonPlayer(int reactionFrames, unsigned seed)
        : CautiousPlayer(reactionFrames, kHorizon), thumb_(seed, kTapScatter) {}

private:
    Reading read(LayerKiller* level, const World& w) override {
        ScreenView screen(level);
        Reading seen;
        for (size_t i = 0; i < level->enemies.size(); ++i) {
            ObjectEnemy* g = level->enemies[i];
            if (g->checkIsDead()) continue;
            seen.guards.push_back(g);
            if (!screen.shows(g->getPosition())) {
                seen.futures.push_back(dot(g));
                continue;
            }
            seen.futures.push_back(foresee(inView(g, w, memory(i)), w, kHorizon, 1));
            if (guard::aims(g->state)) seen.aiming.push_back(g);
        }
        return seen;
    }

    // A guard the screen shows as it looks: its pose, its walk along its straight line, its
    // turn, its gun. How long it has stood or aimed it knows only from having seen it begin.
    GuardSim inView(const ObjectEnemy* g, const World& w, const Memory& m) {
        GuardSim s;
        s.chooses = false;
        s.pos = g->getPosition();
        s.facing = g->facing;
        s.state = g->state;
        s.stateFrames = m.since >= 0 ? frame_ - m.since : 0;
        s.dirIndex = directionOf(g->facing);
        switch (g->state) {
            case guard::kWalking:
                if (g->moveFramesLeft > 0) {
                    s.moveStep = g->moveStep;
                    s.moveFramesLeft = g->moveFramesLeft;
                    s.dirIndex = walkDirection(g);
                }
                s.path = lineFrom(w, s.pos + s.moveStep * float(s.moveFramesLeft), s.dirIndex);
                break;
            case guard::kLookingAround:
                s.scanStep = g->scanStep;
                s.scanFramesLeft = kHorizon + 1;  // it keeps turning as far as it looks ahead
                break;
            case guard::kRaisingGun:
            case guard::kShooting:
                // The "!" shows when the gun starts up; the shots keep their beat.
                s.stateFrames = g->stateFrames;
                s.fireAt = g->actionFrames(g->state == guard::kRaisingGun ? guard::kActRaiseGun
                                                                          : guard::kActShoot);
                break;
            default:
                break;
        }
        return s;
    }

    // A mini-map dot: a guard standing where it is, facing any way.
    static std::vector<std::vector<Pose>> dot(const ObjectEnemy* g) {
        std::vector<std::vector<Pose>> futures;
        for (float facing : guard::kDirFacing) {
            Pose p{g->getPositionX(), g->getPositionY(), facing, true, false};
            futures.emplace_back(size_t(kHorizon + 1), p);
        }
        return futures;
    }

    static int walkDirection(const ObjectEnemy* g) {
        const Vec2& v = g->moveStep;
        if (std::fabs(v.x) >= std::fabs(v.y)) return v.x >= 0 ? 3 : 2;
        return v.y >= 0 ? 0 : 1;
    }

    // What catches the eye: a guard in view that stops, sets off, turns a corner, raises its
    // gun or starts to look around, or one that comes into view.
    bool guardChanged(LayerKiller* level) override {
        ++frame_;
        ScreenView screen(level);
        memory_.resize(level->enemies.size());
        bool changed = false;
        for (size_t i = 0; i < level->enemies.size(); ++i) {
            ObjectEnemy* g = level->enemies[i];
            Memory& m = memory_[i];
            bool inView = !g->checkIsDead() && screen.shows(g->getPosition());
            int direction =
                g->state == guard::kWalking && g->moveFramesLeft > 0 ? walkDirection(g) : -1;
            if (inView) {
                bool newState = m.inView && m.state != g->state;
                changed = changed || !m.inView || newState ||
                          (direction >= 0 && m.direction >= 0 && direction != m.direction);
                if (newState) m.since = frame_ - 1;
                if (!m.inView) m.since = -1;
                if (direction >= 0) m.direction = direction;
            }
            if (g->state != guard::kWalking) m.direction = -1;
            if (!inView) m.since = -1;
            m.inView = inView;
            m.state = g->state;
        }
        return changed;
    }

    const Memory& memory(size_t i) {
        memory_.resize(std::max(memory_.size(), i + 1));
        return memory_[i];
    }

    void tap(const Vec2& p) override {
        Vec2 at = thumb_.land(p);
        tapMap(at.x, at.y);
    }

    void forget() override {
        memory_.clear();
        frame_ = 0;
    }

    Thumb thumb_;
    std::vector<Memory> memory_;  // per guard, in level order
    int frame_ = 0;
};

}  // namespace

std::unique_ptr<Player> makePersonPlayer(int reactionFrames, unsigned seed) {
    return std::make_unique<PersonPlayer>(reactionFrames, seed);
}

}  // namespace nv::autoplay
