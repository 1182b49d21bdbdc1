// A guard's light cone drawn as what the guard can see: the cone picture cut to the area
// its line of sight reaches before a wall, a fan of triangles rebuilt when the guard moves
// or turns. The wall mask of the level still covers the wall cells themselves.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Node.h"
#include "level/path/PathNode.h"

namespace nv {
class Sprite;
}

// Length of the ray from `from` along the unit direction `dir` (map pixels) up to the first
// cell that stops sight, a wall (value 1) or anything outside the grid; at most `reach`.
float sightRayLength(const CollisionGrid& grid, float tileW, float tileH, nv::Vec2 from,
                     nv::Vec2 dir, float reach);

// The rim of the seen area of a cone with its apex at `apex`, its axis at `axis` radians
// (counter-clockwise, map space) and `halfSpan` radians to each side: the end points of
// rays swept from axis - halfSpan to axis + halfSpan, one on every few degrees of the arc
// and one just each side of every wall corner in reach, so the rim follows the walls.
std::vector<nv::Vec2> sightFanRim(const CollisionGrid& grid, float tileW, float tileH,
                                  nv::Vec2 apex, float axis, float halfSpan, float reach);

// Draws `cone` (a sprite beside it in the guard's light node, which this hides) as a fan
// cut to the seen area. It keeps the picture's colour, opacity, scale and blend as the
// guard's timeline animates them, so it batches with the other cones.
class SightFan : public nv::Node {
public:
    static SightFan* create(nv::Sprite* cone, const CollisionGrid* grid, float tileW, float tileH);
    bool initWithCone(nv::Sprite* cone, const CollisionGrid* grid, float tileW, float tileH);

    void draw(nv::Renderer& renderer, const nv::Affine& worldTransform, uint8_t displayedOpacity,
              nv::Color3B displayedColor) override;

    // The rim in the cone picture's own coordinates, cast again if the guard turned,
    // entered another cell or walked far enough for the walls it cuts to differ.
    const std::vector<nv::Vec2>& rim();
    // How many times the rim has been built (a guard standing still builds it once).
    int rebuilds() const { return rebuilds_; }

public:
    SightFan() = default;

private:
    // Maps the cone picture's coordinates to map pixels (the light layer is not moved).
    nv::Affine coneToMap() const;
    bool mustRecast(const nv::Affine& toMap) const;
    void rebuild(const nv::Affine& toMap);
    // Moves the fan's points by the world transform without its translation and builds
    // its quads from them; recolour() rewrites only their colours.
    void place(const nv::Affine& linear);
    void recolour();

    nv::RefPtr<nv::Sprite> cone_;
    const CollisionGrid* grid_ = nullptr;
    float tileW_ = 0, tileH_ = 0;
    nv::Affine builtFor_;
    nv::Vec2 apexCone_;   // the guard's position in the picture's coordinates
    nv::Vec2 builtApex_;  // where the rim was cast from, map pixels
    float slack_ = 0;     // how far the guard may walk before the rim is cast again
    bool built_ = false;
    int rebuilds_ = 0;
    std::vector<nv::Vec2> rimLocal_;
    std::vector<nv::Vertex> points_;  // apex, then rim, in the picture's coordinates
    std::vector<nv::Vertex> placed_;  // the same, placed by drawnLinear_
    nv::QuadBlock drawn_;             // the fan's triangles from placed_
    // What drawn_ was made for: kept while the rim, the transform's linear part and the
    // colour stay.
    int drawnRebuild_ = -1;
    nv::Affine drawnLinear_;
    nv::Color4B drawnColor_;
    nv::Rect drawnBounds_;  // of drawn_, before the translation
};
