// The drawing interface nodes talk to. Nodes hand over quads already transformed into
// design coordinates; the renderer batches consecutive quads that share a texture, and one
// batch is one draw call. Colours are premultiplied on the way in, and an additive quad
// is one whose premultiplied alpha is zero: it adds its colour and covers nothing. So one
// blend function draws both kinds, and normal and additive quads of one texture share a
// batch. Quads that cover what lies under them (an opaque picture or solid colour, at full
// opacity, not additive) batch apart and draw with blending off, which fill-bound GPUs
// draw at a fraction of the cost; the pixels come out the same. Concrete back ends: the GLES2
// renderer (engine/render/GLRenderer) and the counting renderer for tests without a GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/FillArea.h"

namespace nv {

class Texture;
class BackdropRecord;
struct BackdropFrame;
struct BackdropStep;

struct Vertex {
    float x = 0, y = 0;  // design units, origin bottom-left
    float u = 0, v = 0;  // texture coordinates, v = 0 at the picture's top row
    // Tint and opacity. Straight alpha as nodes hand it to drawQuads; back ends get it
    // premultiplied, with alpha 0 for additive quads.
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "quads are four packed vertices");

// The smallest rectangle holding every corner of the quads; empty for none.
Rect quadBounds(const Quad* quads, size_t count);

enum class BlendMode { Normal, Additive };

// Quads a node keeps from frame to frame (a still guard's cone, a wall mask, tile layers),
// with the renderer's own form of them: texture coordinates moved into the atlas the
// batch binds and colours premultiplied. Renderer::drawBlock makes that form once and then
// copies it as it is while the picture, blend and batch texture stay the same.
class QuadBlock {
public:
    // The quads as drawQuads takes them. Changing them through edit() marks the
    // renderer's form stale.
    const std::vector<Quad>& quads() const { return quads_; }
    std::vector<Quad>& edit() {
        prepared_.clear();
        placedValid_ = false;
        stale_ = true;
        return quads_;
    }
    bool empty() const { return quads_.empty(); }
    size_t size() const { return quads_.size(); }
    // Gives every vertex one colour. The renderer's form keeps its texture coordinates and
    // only has its colours rewritten: a cone whose opacity pulses is not made again.
    void setColor(Color4B color);

private:
    friend class Renderer;
    std::vector<Quad> quads_;
    std::vector<Quad> prepared_;
    // prepared_ moved by placedOffset_, kept while the offset stays: a node that stands
    // still under a still camera is copied as it is.
    std::vector<Quad> placed_;
    Vec2 placedOffset_;
    bool placedValid_ = false;
    bool stale_ = true;
    // What prepared_ was made for.
    const Texture* picture_ = nullptr;
    const Texture* batchTexture_ = nullptr;
    const Rect* place_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    bool fullOpacity_ = false;  // every prepared vertex has alpha 255
    Rect bounds_;               // of quads_, before any offset
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    // The frame was shown. A frame whose pictures are not all on the GPU yet is held: the
    // previous frame stays on the screen.
    bool drawn = true;
    size_t uploadedBytes = 0;  // pixels sent to the GPU during the frame
    // Layers per pixel the frame's batches cover, clipped to the screen. A pure function
    // of what the frame draws, so a session and its replay agree on it.
    FillFigures fill;
    // The frame's backdrop (see Renderer::markBackdrop): None without one; Drawn when it
    // went to the screen with the rest; Kept when its kept picture was shown, with
    // `backdropRedrawn` of the screen's pixels drawn into the picture again first (1 for
    // a picture drawn whole).
    enum class Backdrop { None, Drawn, Kept };
    Backdrop backdrop = Backdrop::None;
    float backdropRedrawn = 0;
};

// A frame is recorded whole, batches and clipping in order, and handed to the back end at
// endFrame, once it has said that every picture the frame draws is ready; otherwise the
// frame is held and nothing of it is drawn, so no screen is ever shown half-drawn.
class Renderer {
public:
    // The batch buffer takes room for more quads than any screen draws in one batch, so
    // the heap of a long session does not step up on the odd frame that draws more cones
    // or sprites together than any before it.
    static constexpr size_t kReservedQuads = 2048;

    Renderer();
    virtual ~Renderer();

    // The design-unit rectangle the viewport shows, and the clear colour.
    virtual void beginFrame(const Rect& visibleDesignRect, Color4B clear);
    void endFrame();

    // Queues quads; a null texture draws solid colour. Flushes the pending batch first
    // when the texture differs from it.
    void drawQuads(const Texture* texture, BlendMode blend, const Quad* quads, size_t count);
    void drawQuad(const Texture* texture, BlendMode blend, const Quad& quad) {
        drawQuads(texture, blend, &quad, 1);
    }
    // Draws block.quads() as drawQuads would, reusing the block's prepared form when it
    // was made for the same picture, blend and batch texture. `offset` moves every quad as
    // it is copied: a node that only slides (under a moving camera) keeps its block as it is.
    void drawBlock(const Texture* texture, BlendMode blend, QuadBlock& block, Vec2 offset = {});

    // Clipping through the stencil buffer. Between beginStencilMask and beginStencilContent,
    // drawn quads only mark the stencil where their alpha exceeds alphaThreshold; after
    // beginStencilContent, quads draw where the mark is (or, inverted, where it is not)
    // until endStencil. Masks nest.
    void beginStencilMask(float alphaThreshold, bool inverted);
    void beginStencilContent();
    void endStencil();
    int stencilDepth() const { return int(stencilStack_.size()); }
    // Clipping to an axis-aligned rectangle (design units) until endClipRect, nested with
    // the stencil clipping as a level of its own. What it lets through is what a stencil
    // mask of that rectangle would (the pixels whose centres lie inside), without drawing
    // the mask: a scissor costs no fill.
    void beginClipRect(const Rect& area);
    void endClipRect() { endStencil(); }

    // Marks what the frame has drawn so far as the backdrop of what follows (the scene
    // under a panel, with the panel's dim). A back end may keep it as one picture, drawn
    // again only where its quads change from frame to frame, and show that picture as one
    // opaque quad: the pixels are the same, the fill much less. The last mark of a frame
    // counts; one made inside clipping is ignored.
    void markBackdrop();

    // The design-unit rectangle the frame in progress shows, for nodes that draw only what
    // is in view. Empty before the first beginFrame: then nothing may be left out.
    const Rect& visibleRect() const { return visible_; }

    // A picture the next screen will draw: back ends that upload pictures send it to the
    // GPU with what the frames leave of their upload budget, before any frame draws it.
    virtual void preload(Texture*) {}

    // Whether frames count their fill (RenderStats::fill). Off by default: it costs about
    // as much as the rest of a level frame's drawing preparation, and only the runners
    // that report it (their dumps) need it.
    void setCountFill(bool on) { countFill_ = on; }

    // Figures of the last completed frame.
    RenderStats lastFrameStats() const { return lastStats_; }
    // The largest upload of one frame so far, in bytes, and frames held so far (back ends
    // that upload pictures).
    virtual size_t largestFrameUpload() const { return 0; }
    virtual unsigned heldFrames() const { return 0; }

    // Reads back the last frame as RGBA rows top to bottom. Empty when not supported.
    virtual std::vector<unsigned char> readPixels(int* width, int* height);

protected:
    enum class StencilPhase { Mask, Content };
    struct StencilState {
        float alphaThreshold;
        bool inverted;
        StencilPhase phase;
        // A level that clips to an axis-aligned rectangle (design units): the back end
        // cuts by it with the scissor, with no stencil bit and no mask drawn.
        bool rect = false;
        Rect area;
    };
    // Back-end hooks, called from endFrame. preparePictures gets every texture the frame
    // binds (null for solid colour), in drawing order, and says whether all are ready to
    // draw; it may upload some. Then, for a frame that is drawn, beginSubmit, the batches
    // and clipping changes in order, and endSubmit. submitBatch draws one batch in one
    // call; `blend` is Additive when every quad of it adds, for figures and tests only (the
    // colours already say it).
    virtual bool preparePictures(const std::vector<const Texture*>&) { return true; }
    virtual void beginSubmit(const Rect&, Color4B) {}
    virtual void submitBatch(const Texture* texture, BlendMode blend, const Quad* quads,
                             size_t count) = 0;
    virtual void applyStencil(const std::vector<StencilState>& stack) = 0;
    virtual void endSubmit() {}
    // Bytes of pixels the back end sent to the GPU during the frame.
    virtual size_t frameUploadBytes() const { return 0; }
    // During submitBatch: the batch's quads all cover what lies under them, so it draws
    // with blending off.
    bool submittingOpaque() const { return submittingOpaque_; }
    // Backdrop hooks, for a drawn frame: drawBackdrop comes before beginSubmit, with the
    // frame's backdrop (empty for a frame without one), and returns how many of the
    // leading steps it has put into its kept picture (0: none, they are drawn as usual);
    // when that is not 0, showBackdrop comes right after beginSubmit and puts the picture
    // on the target.
    virtual size_t drawBackdrop(const BackdropFrame&) { return 0; }
    virtual void showBackdrop() {}
    // Submits backdrop steps (batches and clipping changes) with their quads, for a back
    // end drawing its picture.
    void submitSteps(const std::vector<BackdropStep>& steps, const Quad* quads);

    void flush();

private:
    // Where a picture's quads go: the texture the batch binds, and for an atlas frame its
    // rectangle there (null for a lone picture).
    struct Placement {
        const Texture* texture;
        const Rect* place;
    };
    Placement placementOf(const Texture* texture) const;
    // Flushes when the batch in progress binds another texture; the quads that follow
    // join the batch bound to `texture`.
    void extendBatch(const Texture* texture, bool additive, bool opaque);
    friend class QuadBlock;
    // A straight-alpha colour in the back ends' form: premultiplied, alpha 0 when additive.
    static Color4B premultiplied(Color4B color, bool additive);
    // Whether quads of `picture` drawn with `blend` and vertices of full opacity cover what
    // lies under them (never while a stencil mask is drawn: masks write no colour).
    bool covers(const Texture* picture, BlendMode blend, bool fullOpacity) const;
    // Quads of a picture with an opaque middle (engine/render/OpaqueInner.cpp):
    // splitOpaqueInner writes the middle of an upright quad and then the edges round it
    // (at most kOpaqueInnerParts quads in all), or nothing for a quad it cannot split;
    // drawOpaqueInner queues them, the middle with blending off, and says whether it did.
    static constexpr size_t kOpaqueInnerParts = 5;
    static size_t splitOpaqueInner(const Texture& picture, const Quad& quad, Quad* out);
    bool drawOpaqueInner(const Texture& picture, const Placement& where, const Quad& quad);
    // The quads of such pictures the frame in progress and the one before it asked for.
    struct InnerDraw {
        const Texture* picture;
        Quad quad;
    };
    std::vector<InnerDraw> innerNow_, innerBefore_;
    // The step of the frame's split middle (SIZE_MAX: none), and the backdrop marks so far.
    size_t innerStep_ = SIZE_MAX;
    int marks_ = 0;
    void rejoinOpaqueInner();
    // Converts quads in place into the back ends' form for `where`.
    static void prepare(const Placement& where, bool additive, Quad* quads, size_t count);

    // The frame as recorded: every quad, and the steps that draw them.
    struct Step {
        const Texture* texture;  // of a batch
        bool additive;
        bool opaque;
        size_t first, count;  // a batch's quads in pending_; count 0 for a clipping change
        size_t stencil;       // a clipping change: its stack in stencils_
        double area;          // a batch's quads' area on the screen, design units squared
        bool mask;            // a batch that only marks the stencil
    };
    // An opaque batch that would split a run of one texture draws with its own blending
    // off only when it covers at least this share of the screen.
    static constexpr double kOpaqueShareWorthACall = 0.125;
    std::vector<Quad> pending_;
    size_t batchFirst_ = 0;  // where the batch in progress starts in pending_
    const Texture* pendingTexture_ = nullptr;
    bool pendingAllAdditive_ = false;
    bool pendingOpaque_ = false;
    bool submittingOpaque_ = false;
    std::vector<Step> steps_;
    std::vector<std::vector<StencilState>> stencils_;
    std::vector<const Texture*> frameTextures_;
    std::vector<StencilState> stencilStack_;
    void recordStencil();
    // The frame's steps before its backdrop mark, on a target of the visible area's design
    // size (the figures must not depend on the screen's pixels: a session and its replay
    // agree on them), and what showing them kept costs.
    BackdropFrame backdropFrame() const;
    void countBackdrop(const BackdropFrame& backdrop);

    size_t backdropSteps_ = 0;  // steps before the frame's last backdrop mark; 0 for none
    std::unique_ptr<BackdropRecord> backdrop_;  // what the figures take the picture to hold
    Rect visible_;
    Color4B clear_;
    RenderStats stats_;
    RenderStats lastStats_;
    // Gives back the split of opaque draws too small to pay for a draw call of their own:
    // such a batch joins its neighbours of the same texture and draws blended with them.
    void joinSmallOpaqueBatches();
    // The frame's figures from its recorded batches.
    void countFrame();
    // Leaves out the stencil masks' quads that meet nothing their clipping draws
    // (engine/render/MaskTrim.cpp). trimLevel cuts one level's mask batches to the content
    // batches from contentStart to end; true when a batch was left with no quad.
    void trimMasksToContent();
    bool trimLevel(const size_t* masks, size_t maskCount, size_t contentStart, size_t end);
    struct TrimLevel {
        size_t masksFirst;    // in trimMasks_
        size_t contentStart;  // the step where its content starts; SIZE_MAX before
    };
    std::vector<TrimLevel> trimOpen_;
    std::vector<size_t> trimMasks_;    // steps of the open levels' mask batches
    std::vector<uint8_t> coverCells_;  // trimLevel's grid, kept to spare the allocation
    // What each draw inside clipping covers, by the step its quads join: what a level's
    // masks are cut to. One rectangle a call (a cone's whole fan, say), so the cut costs
    // little whatever the number of quads.
    struct CallBounds {
        size_t step;
        Rect bounds;
    };
    std::vector<CallBounds> clippedCalls_;
    // Room for more clipped draws than any screen makes, for the reason kReservedQuads
    // gives.
    static constexpr size_t kReservedClippedCalls = 1024;
    void noteClippedCall(const Rect& bounds);
    bool countFill_ = false;
};

// A renderer that draws nothing and only counts: for tests and tools without GL.
class CountingRenderer : public Renderer {
protected:
    void submitBatch(const Texture*, BlendMode, const Quad*, size_t) override {}
    void applyStencil(const std::vector<StencilState>&) override {}
};

}  // namespace nv
