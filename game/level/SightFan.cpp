// The seen area of a guard's cone: rays cast cell by cell through the collision grid, and
// the cone picture drawn as a fan over them. Relies on the grid and tile size of the level.
#include "level/SightFan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {
// The cone picture reaches the guard's sight radius (240) and its rim stroke a little
// past it, over 45 degrees each side of the axis and its soft edge a degree more.
constexpr float kConeReach = 242.0f;
constexpr float kConeHalfSpan = 46.0f * 3.14159265f / 180.0f;
// One ray every six degrees: at the cone's reach the chord then strays from the arc by a
// third of a pixel, and the picture is mapped exactly across each triangle.
constexpr float kArcStep = 6.0f * 3.14159265f / 180.0f;
// Rays this far (radians) each side of a wall corner: one passes it, one stops at it.
constexpr float kCornerEps = 1e-4f;
// A walking guard's rim is kept, moved with the guard, until it has walked this far from
// where the rim was cast (or into another cell, or turned). Ahead of a walking guard the
// kept rim's cut points then sink into the walls, which the wall mask covers; what
// shows is a shadow's edge behind a corner lagging by at most this much, a tenth of a
// cell, for the two to four frames a walk takes to cover it.
constexpr float kWalkSlack = 8.0f;
// How far a rim that no wall cuts may be moved before it is cast again, at most.
constexpr float kOpenSlack = 80.0f;

bool blocksSight(const CollisionGrid& grid, int row, int col) {
    if (row < 0 || col < 0 || size_t(row) >= grid.size()) return true;
    const auto& line = grid[size_t(row)];
    return size_t(col) >= line.size() || line[size_t(col)] == 1;
}

float wrapAngle(float a) {
    constexpr float kPi = 3.14159265f;
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Distance from `q` to the cone's sector (apex, axis, half span, radius); 0 inside it.
float sectorDistance(nv::Vec2 q, nv::Vec2 apex, float axis, float halfSpan, float reach) {
    const nv::Vec2 v = q - apex;
    const float len = v.length();
    if (len <= 0) return 0;
    const float rel = wrapAngle(std::atan2(v.y, v.x) - axis);
    if (std::fabs(rel) <= halfSpan) return std::max(0.0f, len - reach);
    const float edge = axis + (rel > 0 ? halfSpan : -halfSpan);
    const nv::Vec2 e(std::cos(edge), std::sin(edge));
    const float t = std::clamp(v.x * e.x + v.y * e.y, 0.0f, reach);
    return (v - e * t).length();
}

// How far the cone's sector can be moved, at most `cap`, before any cell that stops sight
// (the map's outside included) could reach into it: the nearest such cell's centre less
// its half diagonal, so the figure never overstates.
float sectorClearance(const CollisionGrid& grid, float tileW, float tileH, nv::Vec2 apex,
                      float axis, float halfSpan, float reach, float cap) {
    const float halfDiagonal = 0.5f * std::sqrt(tileW * tileW + tileH * tileH);
    const float range = reach + cap + halfDiagonal;
    float clearance = cap;
    const int r0 = int(std::floor((apex.x - range) / tileW)),
              r1 = int(std::floor((apex.x + range) / tileW));
    const int c0 = int(std::floor((apex.y - range) / tileH)),
              c1 = int(std::floor((apex.y + range) / tileH));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (!blocksSight(grid, r, c)) continue;
            const nv::Vec2 centre((float(r) + 0.5f) * tileW, (float(c) + 0.5f) * tileH);
            clearance = std::min(
                clearance, sectorDistance(centre, apex, axis, halfSpan, reach) - halfDiagonal);
            if (clearance <= 0) return 0;
        }
    return clearance;
}
}  // namespace

namespace {
// The ray cast cell by cell; `blocked`(row, col) says whether a cell stops sight.
template <typename Blocked>
float castRay(const Blocked& blocked, float tileW, float tileH, nv::Vec2 from, nv::Vec2 dir,
              float reach) {
    if (tileW <= 0 || tileH <= 0) return 0;
    int row = int(std::floor(from.x / tileW));
    int col = int(std::floor(from.y / tileH));
    if (blocked(row, col)) return 0;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    // Distances along the ray to the next vertical and horizontal cell border.
    int stepRow = dir.x > 0 ? 1 : -1;
    int stepCol = dir.y > 0 ? 1 : -1;
    float nextX = dir.x > 0   ? (float(row + 1) * tileW - from.x) / dir.x
                  : dir.x < 0 ? (float(row) * tileW - from.x) / dir.x
                              : kNever;
    float nextY = dir.y > 0   ? (float(col + 1) * tileH - from.y) / dir.y
                  : dir.y < 0 ? (float(col) * tileH - from.y) / dir.y
                              : kNever;
    float perX = dir.x != 0 ? tileW / std::fabs(dir.x) : kNever;
    float perY = dir.y != 0 ? tileH / std::fabs(dir.y) : kNever;
    for (;;) {
        float t = std::min(nextX, nextY);
        if (t >= reach) return reach;
        // Through a corner the ray steps sideways first: a wall on either side stops it.
        if (nextX <= nextY) {
            row += stepRow;
            nextX += perX;
        } else {
            col += stepCol;
            nextY += perY;
        }
        if (blocked(row, col)) return t;
    }
}
}  // namespace

float sightRayLength(const CollisionGrid& grid, float tileW, float tileH, nv::Vec2 from,
                     nv::Vec2 dir, float reach) {
    auto blocked = [&](int row, int col) { return blocksSight(grid, row, col); };
    return castRay(blocked, tileW, tileH, from, dir, reach);
}

std::vector<nv::Vec2> sightFanRim(const CollisionGrid& grid, float tileW, float tileH,
                                  nv::Vec2 apex, float axis, float halfSpan, float reach) {
    std::vector<nv::Vec2> rim;
    if (tileW <= 0 || tileH <= 0 || reach <= 0 || halfSpan <= 0) return rim;
    std::vector<float> angles;  // relative to the axis
    int steps = std::max(2, int(std::ceil(2 * halfSpan / kArcStep)));
    for (int i = 0; i <= steps; ++i)
        angles.push_back(-halfSpan + 2 * halfSpan * float(i) / float(steps));

    // Every corner of a sight-stopping cell in reach, the map's outside included. Each grid
    // point is taken once, however many of the cells around it stop sight: its rays would
    // only come again.
    int rowMax = int(grid.size());
    int colMax = grid.empty() ? 0 : int(grid[0].size());
    int r0 = std::max(-1, int(std::floor((apex.x - reach) / tileW)));
    int r1 = std::min(rowMax, int(std::floor((apex.x + reach) / tileW)));
    int c0 = std::max(-1, int(std::floor((apex.y - reach) / tileH)));
    int c1 = std::min(colMax, int(std::floor((apex.y + reach) / tileH)));
    // The cells of the box, with a ring of open cells around it so the four cells round a
    // grid point on the box's edge are read without bounds checks.
    const int w = std::max(0, r1 - r0 + 1) + 2, h = std::max(0, c1 - c0 + 1) + 2;
    std::vector<char> blocked(size_t(w) * size_t(h), 0);
    auto cell = [&](int r, int c) -> char& {
        return blocked[size_t((r - r0 + 1) * h + (c - c0 + 1))];
    };
    for (int r = r0; r <= r1; ++r) {
        const bool outside = r < 0 || r >= rowMax;
        const std::vector<int32_t>* line = outside ? nullptr : &grid[size_t(r)];
        for (int c = c0; c <= c1; ++c)
            cell(r, c) = outside || c < 0 || size_t(c) >= line->size() || (*line)[size_t(c)] == 1;
    }
    // The rays read the same table; a cell past the box (which a ray within reach meets
    // only through rounding at its edge) is read from the grid.
    auto rayBlocked = [&](int r, int c) {
        if (r >= r0 && r <= r1 && c >= c0 && c <= c1) return cell(r, c) != 0;
        return blocksSight(grid, r, c);
    };
    // Points well outside the cone's span are passed over before the angle is worked out;
    // those near its edges get the exact test.
    const nv::Vec2 axisDir(std::cos(axis), std::sin(axis));
    constexpr float kMargin = 0.05f;
    const float roughCos = halfSpan + kMargin < 3.14f ? std::cos(halfSpan + kMargin) : -2.0f;
    for (int i = r0; i <= r1 + 1; ++i) {
        for (int j = c0; j <= c1 + 1; ++j) {
            if (!cell(i - 1, j - 1) && !cell(i - 1, j) && !cell(i, j - 1) && !cell(i, j)) continue;
            nv::Vec2 p(float(i) * tileW, float(j) * tileH);
            nv::Vec2 v = p - apex;
            float d2 = v.lengthSquared();
            if (d2 <= 0 || d2 > reach * reach) continue;
            if (v.x * axisDir.x + v.y * axisDir.y < roughCos * std::sqrt(d2)) continue;
            float a = wrapAngle(std::atan2(v.y, v.x) - axis);
            if (std::fabs(a) >= halfSpan) continue;
            angles.push_back(std::max(-halfSpan, a - kCornerEps));
            angles.push_back(std::min(halfSpan, a + kCornerEps));
        }
    }
    std::sort(angles.begin(), angles.end());
    angles.erase(
        std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-6f; }),
        angles.end());

    rim.reserve(angles.size());
    for (float a : angles) {
        nv::Vec2 dir(std::cos(axis + a), std::sin(axis + a));
        rim.push_back(apex + dir * castRay(rayBlocked, tileW, tileH, apex, dir, reach));
    }
    return rim;
}

SightFan* SightFan::create(nv::Sprite* cone, const CollisionGrid* grid, float tileW, float tileH) {
    return nv::createWith(&SightFan::initWithCone, cone, grid, tileW, tileH);
}

bool SightFan::initWithCone(nv::Sprite* cone, const CollisionGrid* grid, float tileW, float tileH) {
    if (!nv::Node::init() || !cone || !grid) return false;
    cone_ = cone;
    grid_ = grid;
    tileW_ = tileW;
    tileH_ = tileH;
    cone->setVisible(false);  // the fan draws the picture from now on
    return true;
}

nv::Affine SightFan::coneToMap() const {
    const nv::Node* light = getParent();
    nv::Affine toLight = cone_->getNodeToParentTransform();
    return light ? light->getNodeToParentTransform() * toLight : toLight;
}

const std::vector<nv::Vec2>& SightFan::rim() {
    nv::Affine toMap = coneToMap();
    if (!built_ || mustRecast(toMap)) rebuild(toMap);
    return rimLocal_;
}

// The rim is kept in the picture's coordinates, so it moves with the guard. It is cast
// again when the guard turns or the picture scales, when the guard enters another cell
// (other walls come in reach), and when it has walked far enough from where the rim was
// cast for the walls the rim cuts to show the difference. A rim no wall cuts stays exact
// until its sector could meet a wall.
bool SightFan::mustRecast(const nv::Affine& toMap) const {
    if (toMap.a != builtFor_.a || toMap.b != builtFor_.b || toMap.c != builtFor_.c ||
        toMap.d != builtFor_.d)
        return true;
    if (toMap.tx == builtFor_.tx && toMap.ty == builtFor_.ty) return false;
    const nv::Vec2 apex = toMap.apply(apexCone_);
    if (std::floor(apex.x / tileW_) != std::floor(builtApex_.x / tileW_) ||
        std::floor(apex.y / tileH_) != std::floor(builtApex_.y / tileH_))
        return true;
    return (apex - builtApex_).length() >= slack_;
}

void SightFan::rebuild(const nv::Affine& toMap) {
    built_ = true;
    builtFor_ = toMap;
    ++rebuilds_;
    rimLocal_.clear();
    points_.clear();

    // The guard sees from its own position, the origin of the light node.
    nv::Affine toCone = toMap.inverse();
    apexCone_ = cone_->getParentToNodeTransform().apply({0, 0});
    nv::Vec2 apex = toMap.apply(apexCone_);
    builtApex_ = apex;
    slack_ = 0;
    nv::Vec2 axis(toMap.a, toMap.b);  // the picture points along its +x
    float scale = axis.length();
    if (scale <= 0) return;
    const float axisAngle = std::atan2(axis.y, axis.x), reach = kConeReach * scale;
    std::vector<nv::Vec2> rimMap =
        sightFanRim(*grid_, tileW_, tileH_, apex, axisAngle, kConeHalfSpan, reach);
    bool cut = false;
    for (const nv::Vec2& p : rimMap) {
        rimLocal_.push_back(toCone.apply(p));
        cut = cut || (p - apex).length() < reach * (1 - 1e-4f);
    }
    slack_ = cut ? kWalkSlack
                 : sectorClearance(*grid_, tileW_, tileH_, apex, axisAngle, kConeHalfSpan, reach,
                                   kOpenSlack);

    // One triangle per pair of neighbouring rays, as a quad whose bottom corners are
    // both the apex; texture coordinates follow the picture's own. The apex comes first,
    // then the rim's points in order.
    const nv::Texture* tex = cone_->getTexture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || rimLocal_.size() < 2) return;
    const nv::Size& size = cone_->getContentSize();
    const nv::Rect& texRect = cone_->getTextureRect();
    if (size.width <= 0 || size.height <= 0) return;
    auto vertex = [&](nv::Vec2 p) {
        float x = std::clamp(p.x, 0.0f, size.width), y = std::clamp(p.y, 0.0f, size.height);
        float u = (texRect.minX() + x * texRect.size.width / size.width) / float(tex->width());
        float v = (texRect.minY() + (size.height - y) * texRect.size.height / size.height) /
                  float(tex->height());
        return nv::Vertex{x, y, u, v, {}};
    };
    points_.push_back(vertex(apexCone_));
    for (const nv::Vec2& p : rimLocal_) points_.push_back(vertex(p));
}

void SightFan::place(const nv::Affine& linear) {
    // Each point is moved once; neighbouring triangles share their rim points.
    placed_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        nv::Vertex v = points_[i];
        nv::Vec2 p = linear.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        v.color = drawnColor_;
        placed_[i] = v;
    }
    std::vector<nv::Quad>& drawn = drawn_.edit();
    drawn.resize(placed_.size() - 2);
    for (size_t i = 1; i + 1 < placed_.size(); ++i)
        drawn[i - 1] = nv::Quad{placed_[0], placed_[0], placed_[i], placed_[i + 1]};
    drawnBounds_ = nv::quadBounds(drawn.data(), drawn.size());
}

void SightFan::recolour() {
    drawn_.setColor(drawnColor_);
}

void SightFan::draw(nv::Renderer& renderer, const nv::Affine& world, uint8_t opacity,
                    nv::Color3B color) {
    if (!cone_ || !cone_->getTexture()) return;
    rim();
    if (points_.size() < 3) return;
    // The fan sits on the light node's origin, so the picture's world transform is this.
    // Its quads are kept without the translation, which the renderer adds as it copies
    // them: a camera that moves then costs the fan nothing.
    const nv::Affine toWorld = world * cone_->getNodeToParentTransform();
    nv::Affine linear = toWorld;
    linear.tx = linear.ty = 0;
    nv::Color3B c = cone_->getColor();
    nv::Color3B tint{uint8_t(color.r * c.r / 255), uint8_t(color.g * c.g / 255),
                     uint8_t(color.b * c.b / 255)};
    nv::Color4B vc = nv::vertexColor(tint, uint8_t(opacity * cone_->getOpacity() / 255));
    if (drawnRebuild_ != rebuilds_ || !(drawnLinear_ == linear)) {
        drawnRebuild_ = rebuilds_;
        drawnLinear_ = linear;
        drawnColor_ = vc;
        place(linear);
    } else if (!(drawnColor_ == vc)) {
        drawnColor_ = vc;
        recolour();
    }
    // A cone wholly outside the view is left out.
    const nv::Vec2 offset(toWorld.tx, toWorld.ty);
    const nv::Rect bounds(drawnBounds_.origin + offset, drawnBounds_.size);
    const nv::Rect& view = renderer.visibleRect();
    if (view.size.width > 0 && view.size.height > 0 && !view.intersectsRect(bounds)) return;
    renderer.drawBlock(cone_->getTexture(), cone_->getBlendMode(), drawn_, offset);
}
