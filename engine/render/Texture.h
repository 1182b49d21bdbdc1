// A picture usable for drawing. The GL renderer uploads it on first use and keeps the
// handle. A picture read from a file keeps only its size (from the file's header): its
// file is read again and decoded off the game thread for each upload (the first one, and
// the first after the GL context was lost), and the decoded pixels go once the GPU holds
// them, so no picture is kept twice. Pictures made in memory keep their pixels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace nv {

class Texture : public Ref {
public:
    static Texture* createWithImage(Image image, std::string name);

    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    // The decoded pixels while they are held (see above); empty otherwise.
    const Image& image() const { return image_; }
    const std::string& name() const { return name_; }
    // Alpha (0..255) of the pixel at (x, y) in texture pixels, origin top-left; 0 outside
    // and once the pixels are given back.
    uint8_t alphaAt(int x, int y) const;
    // For an upload (game thread): Ready when the pixels are held. A picture from a file
    // that holds none reads its file and hands it to the decoding worker (PictureLoader):
    // Pending until the loader brings the pixels back. Failed when the picture can never be
    // drawn: a file that can no longer be read logs one line naming it, and the picture
    // draws blank from then on.
    enum class Pixels { Ready, Pending, Failed };
    Pixels requestPixels();
    // The held pixels are premultiplied already (the worker does that as it decodes).
    bool pixelsPremultiplied() const { return premultiplied_; }
    // Told by the loader on the game thread: the decoded, premultiplied picture, or empty
    // and the fault.
    void acceptDecoded(Image image, const std::string& error);
    // Told by the renderer once the GPU holds a copy; a picture from a file lets its
    // decoded pixels go again.
    void uploaded();
    // Rows (from the top) the GPU holds of the handle's picture: a large picture goes up
    // in strips over several frames. The renderer's.
    int uploadedRows = 0;
    // Bytes of decoded pixels held in memory.
    size_t pixelBytes() const { return image_.rgba.size(); }
    // Every pixel is fully opaque, so the picture may be drawn with blending off. Known
    // before any decoding: from the PNG's format (a colour type without alpha), from the
    // frame table for an atlas frame, or from the pixels of a picture made in memory.
    bool opaque() const { return opaque_; }
    // For a large picture with see-through edges round an opaque middle (a panel's frame):
    // the largest rectangle of it (pixels, origin top-left) every pixel of which is opaque,
    // from the frame table; empty for none. The renderer draws that middle unblended.
    const Rect& opaqueInner() const { return opaqueInner_; }
    // Stand-in picture for a file that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    // A picture packed into an atlas holds no pixels of its own: it is the rectangle
    // atlasRect() (pixels, origin top-left) of atlas(), which drawing uses instead.
    // Null for a picture that is its own texture.
    const Texture* atlas() const { return atlas_.get(); }
    const Rect& atlasRect() const { return atlasRect_; }
    // The rectangle of the copy another atlas (by its texture) holds of this picture, or
    // null; drawing takes it while a batch of that atlas is in progress.
    const Rect* copyIn(const Texture* atlas) const;

    // Shows `pixels` (straight alpha, rows top to bottom) in place of the picture's own,
    // from its top-left corner; what lies past the picture's size is left out. They are
    // written over the picture's rectangle of the texture that holds it (its atlas) once
    // that texture is on the GPU, and again each time it goes up anew (a lost context), so
    // a picture made at run time, a level's mini-map walls say, still draws in its atlas's
    // batches. Kept in PictureOverwrite.cpp.
    void overwritePixels(const Image& pixels);
    // Pixels written over a rectangle of this texture (pixels, origin top-left),
    // premultiplied, and the context generation the renderer last wrote them in (0: none).
    struct Overwrite {
        Rect rect;
        Image pixels;
        unsigned writtenIn = 0;
    };
    std::vector<Overwrite> overwrites;
    // Counts the overwrites asked of this texture: what a frame drew from it before a
    // change of count is not what it draws now (a kept backdrop compares it).
    uint32_t overwriteCount = 0;

    // Renderer-owned GPU handle (0 = not uploaded yet). Unique id for batching decisions.
    unsigned glHandle = 0;
    unsigned generation = 0;  // GL context generation the handle belongs to
    uint32_t id() const { return id_; }

private:
    friend class TextureCache;
    Texture();
    ~Texture() override;
    Image image_;
    int width_ = 0, height_ = 0;
    std::string name_;
    std::string path_;  // the file a picture from a file was read from
    bool placeholder_ = false;
    bool fromFile_ = false;  // read through TextureCache::addImage: can be read again
    bool reloadFailed_ = false;
    bool decodedOnce_ = false;  // its pixels were decoded at least once
    bool premultiplied_ = false;
    bool opaque_ = false;
    Rect opaqueInner_;
    RefPtr<Texture> atlas_;
    Rect atlasRect_;
    std::vector<std::pair<std::string, Rect>> copies_;  // by atlas name
    uint32_t id_;
};

// Hook through which the renderer frees GPU handles of textures that die.
using TextureReleaseHook = void (*)(Texture*);
void setTextureReleaseHook(TextureReleaseHook hook);

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads a picture by name through the search paths and keeps it. A picture the frame
    // table (atlases.json, read on first use) places in an atlas comes from that atlas;
    // when the atlas cannot be read, from its own file. A missing or damaged file logs one
    // line naming it and gives a plain placeholder (magenta square), so the game goes on.
    Texture* addImage(const std::string& name);
    // Keeps a texture under a name (generated pictures, render targets).
    void addTexture(const std::string& name, Texture* tex);
    Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Also forgets the frame table, which is read again through the search paths then.
    void removeAllTextures();
    // Frees textures no one but the cache holds.
    void removeUnusedTextures();
    size_t textureCount() const;
    // Memory the cached pictures take: decoded pixels held by the process, and the GPU
    // copies of those uploaded (four bytes a pixel).
    size_t pixelBytes() const;
    size_t uploadedBytes() const;
    // GPU memory of the uploaded pictures as they are and as other formats would hold
    // them: 16-bit (RGB565 for the opaque ones, RGBA4444 for the rest, two bytes a pixel)
    // and ETC2 (RGB8 for opaque ones, half a byte a pixel; RGBA8 with EAC alpha for the
    // rest, one byte; both in 4 x 4 blocks).
    struct GpuMemory {
        int textures = 0;
        size_t rgba8888 = 0;
        size_t opaque = 0;        // of rgba8888, the opaque pictures'
        size_t opaqueFrames = 0;  // of rgba8888, the opaque frames' inside other atlases
        // Opaque pictures and frames in RGB565 (the frames moved into an atlas of their
        // own), the rest as they are.
        size_t opaqueAs565 = 0;
        size_t sixteenBit = 0;  // RGB565 and RGBA4444
        size_t etc2 = 0;
    };
    GpuMemory gpuMemory() const;
    // Where in `atlas` the frame table places frames every pixel of which is opaque.
    std::vector<Rect> opaqueFramesOf(const Texture* atlas) const;

private:
    TextureCache() = default;
    // The picture as a frame of its atlas, or null when the frame table has no atlas for it.
    Texture* addFrame(const std::string& name);
};

}  // namespace nv
