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

    // Draws the stamps that reach into the view, kept as they are while the view, the
    // transform and the tint stay.
    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    StampLayer() = default;

private:
    void build(const Rect& view, const Affine& world, Color4B tint);

    RefPtr<Texture> texture_;
    std::vector<Affine> places_;  // each stamp's picture to this node
    QuadBlock block_;
    bool built_ = false;
    Rect builtView_;
    Affine builtWorld_;
    Color4B builtTint_;
};

}  // namespace nv
