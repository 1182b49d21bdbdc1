// What the screen shows of a level at the current camera: the design area (720 wide, 1280
// plus the tall-screen offset high) less the rectangles the top HUD, the mini-map and any
// banner cover. The person player sees through it, and the autoplay run counts by it the
// frames in which a guard that sees the hero is hidden from the player.
#pragma once

#include <vector>

#include "engine/core/Types.h"

class LayerKiller;

namespace nv::autoplay {

class ScreenView {
public:
    explicit ScreenView(const LayerKiller* level);

    // Whether a map point shows on screen, outside every covered rectangle.
    bool shows(const Vec2& mapPoint) const;
    // Whether a map point lies on screen under a covered rectangle.
    bool covered(const Vec2& mapPoint) const;

private:
    Vec2 offset_;  // the camera: a screen point is a map point plus this
    Rect screen_;
    std::vector<Rect> covered_;  // design coordinates
};

}  // namespace nv::autoplay
