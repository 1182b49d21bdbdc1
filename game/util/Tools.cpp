// Geometry and random draws for the level rules.
#include "util/Tools.h"

#include <cmath>
#include <cstdlib>

namespace {
// rand() / 2^31 is in [0, 1) for the C library's 31-bit generator.
double unitDraw() {
    return double(std::rand()) / 2147483648.0;
}
}  // namespace

int Tools::getRandomInt(int n) {
    if (n == 0) return 0;
    return int(unitDraw() * n);
}

bool Tools::isHappened(int p) {
    if (p < 1) return false;
    if (p > 99) return true;
    int d = int(unitDraw() * 100);
    return d <= p;
}

float Tools::getRad(nv::Vec2 a, nv::Vec2 b) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    double length = std::sqrt(double(dx * dx + dy * dy));
    if (length == 0) return 0;  // no direction: keep the caller's rotation finite
    float cosine = float(dx / length);
    // Rounding can push the quotient a hair past 1 for a vector along the x axis.
    if (cosine > 1) cosine = 1;
    if (cosine < -1) cosine = -1;
    float rad = std::acos(cosine);
    return b.y < a.y ? -rad : rad;
}

nv::Vec2 Tools::getXY(nv::Vec2 p, float dist, double angle) {
    return {float(p.x + dist * std::cos(angle)), float(p.y + dist * std::sin(angle))};
}

int Tools::getDistance(int dx, int dy) {
    // In double, so that map-sized differences cannot overflow the squares.
    return int(std::sqrt(double(dx) * dx + double(dy) * dy));
}

bool Tools::isPointInSector(int facing, int cx, int cy, int sectorAngle, int radius, int px,
                            int py) {
    int dx = px - cx;
    int dy = py - cy;
    if (getDistance(dx, dy) > radius) return false;
    // Clockwise degrees in [0, 360); the factor uses 3.14, which the guards' cones are tuned to.
    int a = int(std::atan2(double(-dy), double(dx)) * 180 / 3.14);
    if (a < 0) a += 360;
    // Fold the difference into [0, 180]. The remainder keeps a facing such as -170 against a
    // point at 350 from folding to a negative difference that would always pass.
    int diff = std::abs(facing - a) % 360;
    if (diff > 180) diff = 360 - diff;
    return diff <= sectorAngle / 2;
}
