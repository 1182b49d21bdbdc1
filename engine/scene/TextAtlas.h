// Text drawn from a picture of equally sized glyphs. Glyph i of the picture (left to
// right, then top to bottom rows) is the character startChar + i. Characters the picture
// has no glyph for leave a blank cell. The content size is one cell per character.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace nv {

class Texture;

class TextAtlas : public Node {
public:
    static TextAtlas* create();
    // startCharMap: its first character is the atlas's first glyph.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    // Public for createWith(); use create().
    TextAtlas() = default;

protected:
    void updateContentSize();

    std::string text_;
    RefPtr<Texture> texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    unsigned char startChar_ = 0;
};

}  // namespace nv
