// Figures of a level's tries the level keeps nowhere, counted frame by frame by the autoplay run:
// the warning a guard gives before it shoots, and the frames in which a guard that sees the hero is
// hidden from the player under the HUD, the mini-map or a banner.
#pragma once

#include <vector>

class LayerKiller;

namespace nv::autoplay {

class PlayFigures {
public:
    // A new try begins (a new level scene, new guards); the figures add up over the tries.
    void start();
    // One frame of play, after the level's own update.
    void onFrame(const LayerKiller* level, int frame);

    // Frames with a guard that sees the hero lying under a covered rectangle.
    int hiddenSightFrames() const { return hiddenSightFrames_; }
    // Fewest frames from a guard starting to raise its gun (its "!") to its first shot;
    // -1 when no guard shot.
    int sightToShot() const { return sightToShot_; }

private:
    int hiddenSightFrames_ = 0;
    int sightToShot_ = -1;
    std::vector<int> states_;    // each guard's state at the frame before
    std::vector<int> raisedAt_;  // the frame each guard began to raise its gun (-1: not)
};

}  // namespace nv::autoplay
