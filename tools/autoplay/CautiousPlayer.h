// What the two cautious players (careful and person) share: they look at the level when
// something changes on screen, a reaction time later, or about every glance while walking;
// at each look they plan a safe way with the Planner and tap along it, and until they see a
// change they keep to it. They differ in what they read of the level and how they tap.
#pragma once

#include <vector>

#include "Planner.h"
#include "Player.h"

namespace nv::autoplay {

// What a cautious player reads of the level at one look.
struct Reading {
    std::vector<ObjectEnemy*> guards;  // the living guards it knows of, in level order
    Futures futures;                   // their foreseen futures, one entry per guard
    std::vector<ObjectEnemy*> aiming;  // the guards it sees raising a gun or shooting
};

class CautiousPlayer : public Player {
public:
    void startTry() override;
    void onFrame(LayerKiller* level, int frame) override;

protected:
    // reactionFrames: from a change on screen to the look it brings; horizon: frames the
    // player foresees.
    CautiousPlayer(int reactionFrames, int horizon);

    // What the player reads of the level now.
    virtual Reading read(LayerKiller* level, const World& w) = 0;
    // Whether a guard the player watches changed what it does this frame (stops, sets
    // off, raises its gun, starts to turn). Called once a frame.
    virtual bool guardChanged(LayerKiller* level) = 0;
    // A tap at a map point.
    virtual void tap(const Vec2& p) = 0;
    // A new try begins: forget what was seen in the last one.
    virtual void forget() {}

private:
    // The way the player last chose, in frames of the try.
    struct Plan {
        std::vector<Step> way;
        ObjectEnemy* strike = nullptr;  // the guard the way ends beside, to strike
    };

    // One decision at a cell centre: strike, step or wait. Returns the frames until the
    // player looks again.
    int decide(LayerKiller* level, int frame);
    // Seen wherever it goes: strike or flee.
    void escape(LayerKiller* level, const World& w, const Reading& seen, Planner& planner);
    // Before it sees a change the player keeps to the way it chose.
    void keepToPlan(LayerKiller* level, int frame);
    void tapCell(int row, int col);
    void tapGuard(const ObjectEnemy* g);

    int reaction_;
    int horizon_;
    Plan plan_;
    size_t planIndex_ = 0;
    int restUntil_ = 0;
    int nextLook_ = 0;
    bool alarm_ = false;
    int kills_ = 0;
    int noticeAt_ = -1;  // the frame the player sees a change it has not yet seen (-1: none)
};

}  // namespace nv::autoplay
