// The cautious way to a guard: a search over cells and time, against the foreseen poses of
// every guard, for the earliest way to stand next to a guard without entering a foreseen cone,
// from which the strike lies outside every other guard's cones. Both cautious players plan
// with it; they differ in what they foresee (Foresight.h) and how far ahead.
#pragma once

#include <cstdint>
#include <vector>

#include "Foresight.h"

namespace nv::autoplay {

struct Step {
    int row = 0, col = 0;  // the cell to step into (equal to the current cell: wait)
    int arrives = 0;       // frames until the hero stands there
};

// Each guard's futures, each future horizon + 1 poses from now.
using Futures = std::vector<std::vector<std::vector<Pose>>>;

// Frames of one wait in the search and after a tap that stops the hero.
constexpr int kWaitFrames = 4;

class Planner {
public:
    // orthFrames and diagFrames: the hero's step; closeCells: a guard this many cells away
    // is struck before its gun is up.
    Planner(const World& w, Futures futures, int horizon, int orthFrames, int diagFrames,
            int closeCells);

    // The step to tap now: as far along the chosen way as the hero walks without a wait
    // within `glance` frames. `attack` says the hero stands next to a guard to strike now.
    Step plan(bool* attack, int glance);
    // No step and no wait was safe, or the safe ones end where a gun fires soon after: the
    // hero is seen wherever it goes.
    bool stuck() const { return stuck_; }
    // Seen wherever it goes: the wait or step whose cell is seen in the fewest of the next
    // frames (the step counts its own cell until halfway); `shot` says that even that one
    // stands in the way of a firing gun.
    Step leastSeen(bool* shot);

    // The guard (index into the futures) of the strike the way ends in.
    int target() const { return target_; }
    // The whole way chosen, from the hero's cell (each cell with the frame the hero stands
    // there), and whether it ends in a strike on target().
    const std::vector<Step>& way() const { return way_; }
    bool strikes() const { return strikes_; }

private:
    struct Node {
        int row, col, t, parent;
    };
    // The search itself: the index of the node the way ends at (a strike, or failing that
    // the node unseen longest, nearest the guards); `goal` says it ends in a strike.
    int search(std::vector<Node>& nodes, bool* goal);
    // The farthest node of the chain the player taps in one go.
    int tapAlong(const std::vector<Node>& nodes, const std::vector<int>& chain);

    // Whether a guard with its gun up fires into cell (r, c) at frame t.
    bool shotAt(int r, int c, int t) const;
    // Whether a gun fires into the node's cell within kFleeFrames after it.
    bool shotSoon(const Node& n) const;
    // Seen at frame t in cell (r, c) by a guard that is not within close_ cells (a guard
    // that close is struck before its gun is up).
    bool dangerous(int r, int c, int t);
    // Whether some guard other than `spared` (an index into the futures, -1 for none) may see
    // cell (r, c) at frame t.
    bool seenBy(int r, int c, int t, int spared) const;
    // The same for the point p in or near cell (r, c).
    bool seenAt(const Vec2& p, int r, int c, int t, int spared) const;
    bool safeMove(int r0, int c0, int r1, int c1, int t0, int t1);
    // Standing next to a guard (its likeliest future) at frame t, with the strike on it
    // unseen by the others: the step into its cell and a few frames there after the kill.
    bool nextToGuard(int r, int c, int t) const;
    // A hero standing this near a guard strikes it by itself (the level locks onto it):
    // waiting from frame t0 to t1 in cell (r, c) is only as safe as that strike.
    bool autoStrikeUnseen(int r, int c, int t0, int t1) const;
    bool strikeUnseen(int r, int c, int gr, int gc, int t, int target) const;
    // Walking distance in cells from every cell to the nearest guard.
    std::vector<int> guardDistances() const;

    const World& w_;
    Futures futures_;
    int horizon_;
    int orth_, diag_;
    int close_;
    std::vector<uint8_t> danger_;  // per frame and cell: 0 not yet known, 1 safe, 2 seen
    bool stuck_ = false;
    mutable int target_ = -1;
    std::vector<Step> way_;
    bool strikes_ = false;
    int glance_ = 0;
};

}  // namespace nv::autoplay
