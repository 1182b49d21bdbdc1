// One picture drawn at many places as one block of quads: a level's wall mask, say, where
// a sprite per cell would cost a node visit and a quad built every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Node.h"

namespace nv {

class Texture;

class StampLayer : public Node {
public:
    // A missing picture logs and stamps the placeholder picture, as a sprite would.
    static StampLayer* create(const std::string& picture);
    bool initWithPicture(const std::string& picture);

    // One copy of the whole picture, drawn where a sprite of it with this position, anchor
    // and scale would be (node coordinates). Later stamps draw over earlier ones.
    void addStamp(const Vec2& position, const Vec2& anchor = Vec2(0.5f, 0.5f), float scaleX = 1,
                  float scaleY = 1);
    size_t stampCount() const { return places_.size(); }
    // The picture's size in pixels (a stamp's size at scale 1).
    Size pictureSize() const;
    // The area stamp `i` covers, in node coordinates.
    Rect stampBounds(size_t i) const;

    // Draws the stamps that reach into the view. The quads are kept without the world's
    // translation, which the renderer adds as it copies them: under a sliding camera they
    // are picked again only when a stamp comes into or leaves the view.
    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    StampLayer() = default;

private:
    // Every stamp's quad under the world's linear part, and its bounds.
    void build(const Affine& linear, Color4B tint);
    // The stamps in view at `offset` (the world's translation) into block_, and the
    // offsets around it at which that choice holds.
    void pick(const Rect& view, Vec2 offset);
    bool picksHold(const Rect& view, Vec2 offset) const;

    RefPtr<Texture> texture_;
    std::vector<Affine> places_;  // each stamp's picture to this node
    std::vector<Quad> linear_;    // per stamp, without the translation
    std::vector<Rect> bounds_;    // of linear_[i]
    bool built_ = false;
    Affine builtLinear_;
    Color4B builtTint_;
    // The stamps block_ holds, the view they were picked for and the box of offsets
    // (inclusive) over which every stamp stays in or out of that view.
    QuadBlock block_;
    bool blockStale_ = true;  // linear_ was built again since block_ was filled
    std::vector<size_t> picked_;
    bool pickedValid_ = false;
    Rect pickedView_;
    Vec2 holdMin_, holdMax_;
};

}  // namespace nv
