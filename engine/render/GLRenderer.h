// The GLES 2.0 back end of the renderer: two programs (plain, and alpha-tested for
// stencil masks), one streamed vertex buffer, a shared index buffer, texture upload spread
// over frames and stencil clipping. Everything runs on the game thread with the GL context
// current; pictures are decoded by the engine's worker (PictureLoader).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/GLBackdrop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace nv {

class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders and makes the buffers in the current context; call it once for
    // each new context (on a phone, each time the surface is created). The names of an
    // earlier context are forgotten, never deleted: that context is gone. Every texture
    // uploaded there is uploaded again on its next use, read again from its file.
    bool init(std::string* error);
    bool ready() const { return program_ != 0; }

    // Where frames go: a framebuffer object (0 = the window's own) and its size in pixels.
    // The visible design rectangle given to beginFrame fills the whole of it.
    void setTarget(unsigned framebuffer, int width, int height);

    // With submission off, frames are batched and counted exactly as usual but nothing
    // reaches GL: the headless runner uses it for frames no one can see. Change it only
    // between frames.
    void setSubmitEnabled(bool enabled) { submit_ = enabled; }

    void beginFrame(const Rect& visibleDesignRect, Color4B clear) override;
    std::vector<unsigned char> readPixels(int* width, int* height) override;

    // Pixels sent to the GPU in one frame at most: a picture larger than this goes up in
    // strips over several frames, and a frame waits (is held) until its pictures are all up.
    static constexpr size_t kUploadBudget = 4u << 20;
    // Whether uploads are spread over frames so. By default they are where frames are
    // paced by real time (the phone, the desktop window); runs that must repeat exactly
    // (headless, tests, recorded sessions and their replays, whose frames differ in
    // number) upload what a frame draws in that frame. A headless run may spread them to
    // show what a phone's frames do.
    void setSpreadUploads(bool on) { spreadSet_ = true, spread_ = on; }
    // Pictures to upload with what the frames leave of their budget, before any frame
    // draws them (the next screen's); a frame of an atlas brings its atlas. Held until
    // uploaded.
    void preload(Texture* texture) override;
    size_t preloadCount() const { return preloads_.size(); }
    // The frames that bring a lost context's pictures back count in neither.
    size_t largestFrameUpload() const override { return largestUpload_; }
    unsigned heldFrames() const override { return heldFrames_; }

    // Compressed picture formats the context takes (asked in init): ETC1 through its
    // extension, ETC2 (RGB8 and RGBA8 with EAC alpha) as the context lists them among its
    // compressed formats, which a GLES 2 context may do as an extension of its own.
    struct CompressedFormats {
        bool etc1 = false, etc2Rgb = false, etc2Rgba = false;
    };
    const CompressedFormats& compressedFormats() const { return compressed_; }
    // The last frame showed its kept backdrop picture (see Renderer::markBackdrop) rather
    // than drawing the backdrop to the target.
    bool showedBackdrop() const { return showedBackdrop_; }
    // GPU memory of the kept backdrop picture while there is one: its colour texture and
    // its depth and stencil buffer, four bytes a pixel each.
    size_t backdropBytes() const {
        return backdropPicture_.framebuffer()
                   ? size_t(backdropPicture_.width()) * size_t(backdropPicture_.height()) * 8
                   : 0;
    }

    // Number of the GL context the renderer last initialised in; a texture whose
    // `generation` differs holds no valid handle.
    static unsigned contextGeneration();
    // Frames, since the process started, that ended with a GL error pending.
    static unsigned framesWithGLError();

    // Stencil levels available to nested clipping (one bit each).
    static constexpr int kMaxStencilDepth = 8;

protected:
    bool preparePictures(const std::vector<const Texture*>& textures) override;
    void beginSubmit(const Rect& visible, Color4B clear) override;
    void submitBatch(const Texture* texture, BlendMode blend, const Quad* quads,
                     size_t count) override;
    void applyStencil(const std::vector<StencilState>& stack) override;
    void endSubmit() override;
    size_t frameUploadBytes() const override { return frameUpload_; }
    size_t drawBackdrop(const BackdropFrame& frame) override;
    void showBackdrop() override;

private:
    // Brings the picture onto the GPU as far as the frame's budget lets; true once it is
    // drawable (all of it up, or drawn blank for good).
    bool makeResident(Texture* texture);
    bool uploadRows(Texture* texture);
    // Writes the texture's overwrites not yet written in this context (it is all up).
    void writeOverwrites(Texture* texture);
    unsigned textureHandle(const Texture* texture);
    void bindTexture(unsigned handle);
    void setBlend(bool on);
    void setAlphaThreshold(float threshold);
    void releaseGL();
    void forgetGL();
    // Binds `framebuffer` (width x height pixels, showing `visible`) and sets the state
    // every pass starts from; `clear` clears it whole first.
    void beginPass(unsigned framebuffer, int width, int height, const Rect& visible,
                   Color4B clearColor, bool clear);

    unsigned program_ = 0;      // plain: every batch
    unsigned maskProgram_ = 0;  // alpha-tested: stencil masks cut by a picture's alpha
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
    int uMaskProjection_ = -1, uMaskTexture_ = -1, uAlphaThreshold_ = -1;
    bool usingMask_ = false;

    unsigned targetFramebuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;

    // State last sent to GL, to skip calls that change nothing.
    unsigned boundTexture_ = 0;
    int blendState_ = -1;  // -1 unknown, 0 off, 1 on
    float alphaThreshold_ = -2.0f;
    size_t stencilLevels_ = 0;  // stencil levels in use after the last applyStencil
    bool submit_ = true;
    bool warnedDepth_ = false;
    bool warnedGLError_ = false;
    int maxTextureSize_ = 2048;
    CompressedFormats compressed_;
    void readCompressedFormats();
    size_t frameUpload_ = 0;
    bool recovering_ = false;  // the first frame in a context that replaced a lost one
    bool spreadSet_ = false, spread_ = false;
    bool spreading() const;
    size_t largestUpload_ = 0;
    unsigned heldFrames_ = 0;
    std::vector<RefPtr<Texture>> preloads_;
    GLBackdrop backdropPicture_;
    Rect backdropVisible_;  // what the picture shows, for showBackdrop
    // While a backdrop is drawn again in parts: the stencil bit every draw must find set.
    unsigned dirtyBit_ = 0;
    // What the pass in progress shows and its pixels, for scissor rectangles.
    Rect passVisible_;
    int passWidth_ = 0, passHeight_ = 0;
    void setScissor(bool on, const Rect& area);
    bool showedBackdrop_ = false;
};

}  // namespace nv
