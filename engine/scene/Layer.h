// A node the size of the visible area, positioned by its bottom-left corner and scaled
// and rotated about its centre. The game's screens and panels derive from it.
#pragma once

#include "engine/scene/Node.h"

namespace nv {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

public:
    // Public for createWith(); use create().
    Layer() = default;

protected:
};

// A layer filled with one colour (its alpha is the opacity).
class LayerColor : public Layer {
public:
    // The visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    // Public for createWith(); use create().
    LayerColor() = default;

protected:
};

}  // namespace nv
