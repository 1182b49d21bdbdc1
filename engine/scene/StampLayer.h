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

    // One copy of the whole picture centred on `centre` (node coordinates), drawn where a
    // sprite of that picture placed there would be. Later stamps draw over earlier ones.
    void addStamp(const Vec2& centre);
    size_t stampCount() const { return centres_.size(); }

    // Draws the stamps that reach into the view, kept as they are while the view, the
    // transform and the tint stay.
    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    StampLayer() = default;

private:
    void build(const Rect& view, const Affine& world, Color4B tint);

    RefPtr<Texture> texture_;
    std::vector<Vec2> centres_;
    QuadBlock block_;
    bool built_ = false;
    Rect builtView_;
    Affine builtWorld_;
    Color4B builtTint_;
};

}  // namespace nv
