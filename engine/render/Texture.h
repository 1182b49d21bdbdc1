// A picture usable for drawing. The pixels stay in memory so that sizes and hit tests work
// without a GL context; the GL renderer uploads them on first use and keeps the handle.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace nv {

class Texture : public Ref {
public:
    static Texture* createWithImage(Image image, std::string name);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Size contentSize() const { return Size(float(image_.width), float(image_.height)); }
    const Image& image() const { return image_; }
    const std::string& name() const { return name_; }
    // Alpha (0..255) of the pixel at (x, y) in texture pixels, origin top-left; 0 outside.
    uint8_t alphaAt(int x, int y) const;
    // Stand-in picture for a file that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

    // Renderer-owned GPU handle (0 = not uploaded yet). Unique id for batching decisions.
    unsigned glHandle = 0;
    unsigned generation = 0;  // GL context generation the handle belongs to
    uint32_t id() const { return id_; }

private:
    friend class TextureCache;
    Texture();
    ~Texture() override;
    Image image_;
    std::string name_;
    bool placeholder_ = false;
    uint32_t id_;
};

// Hook through which the renderer frees GPU handles of textures that die.
using TextureReleaseHook = void (*)(Texture*);
void setTextureReleaseHook(TextureReleaseHook hook);

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads a picture by name through the search paths and keeps it. A missing or damaged
    // file logs one line naming it and gives a plain placeholder (magenta square), so the
    // game goes on.
    Texture* addImage(const std::string& name);
    // Keeps a texture under a name (generated pictures, render targets).
    void addTexture(const std::string& name, Texture* tex);
    Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Frees textures no one but the cache holds.
    void removeUnusedTextures();
    size_t textureCount() const;

private:
    TextureCache() = default;
};

}  // namespace nv
