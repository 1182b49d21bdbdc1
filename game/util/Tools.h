// Geometry in map pixels (x to the right, y up) and the two random draws of the game rules.
// Pure functions of their arguments apart from the C library's random generator, which the
// runners seed.
#pragma once

#include "engine/core/Types.h"

class Tools {
public:
    // A value in [0, n) from one draw of rand(); 0 without a draw when n is 0.
    static int getRandomInt(int n);
    // True with probability (p + 1) / 100 for 1 <= p <= 99; always false below 1 and always
    // true above 99, both without a draw.
    static bool isHappened(int p);
    // Angle of the vector from a to b, radians counterclockwise from +x, in [-pi, pi].
    // Equal points have no direction and give 0.
    static float getRad(nv::Vec2 a, nv::Vec2 b);
    // The point `dist` pixels from p along `angle` (radians).
    static nv::Vec2 getXY(nv::Vec2 p, float dist, double angle);
    // Euclidean length of (dx, dy), truncated.
    static int getDistance(int dx, int dy);
    // True when (px, py) lies within `radius` of (cx, cy) and at most sectorAngle / 2 degrees
    // from `facing`. Angles are whole degrees measured clockwise from +x, the engine's
    // rotation convention (facing -90 looks up).
    static bool isPointInSector(int facing, int cx, int cy, int sectorAngle, int radius, int px,
                                int py);
};
