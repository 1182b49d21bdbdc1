// A frame's backdrop: what the frame records up to a backdrop mark (the scene under a
// panel, with the panel's full-screen dim), kept as one picture so that it need not be
// drawn in full every frame. BackdropRecord compares a frame's backdrop with the one it
// keeps and says what drawing it takes: nothing but the picture, the picture with the
// rectangles where quads changed drawn again, all of it, or none of it (drawn straight to
// the screen as before). Bookkeeping only, no GL: the renderer's figures use it, and the GL
// back end (GLBackdrop) keeps the picture itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace nv {

// Pixels of the target, origin bottom-left (as GL's viewport and scissor count them).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    long long area() const { return (long long)w * h; }
    bool operator==(const PixelRect&) const = default;
};

// One level of clipping as a step of the backdrop leaves it.
struct BackdropClip {
    float alphaThreshold = 0;
    bool inverted = false;
    bool mask = false;  // the mask phase (marking), not the content phase
    bool rect = false;  // a rectangle clip (Renderer::beginClipRect) over `area`
    Rect area;
    bool operator==(const BackdropClip&) const = default;
};

// One recorded step: a batch of quads, or a change of clipping (count 0).
struct BackdropStep {
    uint32_t texture = 0;              // the batch texture's id; 0 for solid colour
    uint32_t version = 0;              // how often that texture's pixels were written over
    const Texture* picture = nullptr;  // that texture, for drawing the frame it came from
    bool additive = false;
    bool opaque = false;             // drawn with blending off
    size_t first = 0, count = 0;     // the batch's quads in the frame's quads
    std::vector<BackdropClip> clip;  // a clipping change: the levels after it
};

// A frame's steps up to its backdrop mark, with the quads they draw (the renderer's own
// form of them) and where they go: `visible` in design units fills a target of
// width x height pixels, cleared to `clear` first.
struct BackdropFrame {
    Rect visible;
    Color4B clear;
    int width = 0, height = 0;
    std::vector<BackdropStep> steps;
    const Quad* quads = nullptr;
    size_t quadCount = 0;
    bool empty() const { return steps.empty(); }
};

struct BackdropPlan {
    enum class Kind {
        Direct,  // no picture: the backdrop is drawn to the screen with the rest
        Full,    // the picture is drawn whole, then shown
        Update,  // the picture is drawn again inside `dirty` (nothing when empty), then shown
    };
    Kind kind = Kind::Direct;
    std::vector<PixelRect> dirty;
    // For Update: the frame's steps from this one on came after the kept frame's last
    // (a panel frame's opaque middle joining the backdrop once the panel holds still).
    // They are opaque and unclipped, so they are drawn over the whole picture after the
    // rectangles are drawn again: what lies under them needs no drawing. The step count
    // when none came.
    size_t appendFrom = 0;
};

class BackdropRecord {
public:
    // At most this many rectangles are drawn again; changes further apart are merged.
    static constexpr size_t kMostRects = 6;

    // The plan for drawing `frame`'s backdrop, given what the picture holds; the picture
    // then holds `frame`. A first backdrop is drawn whole. One that changed over more than
    // half of the target, or whose steps differ in kind, texture or clipping from the kept
    // one, is drawn whole again if the frame before it changed little, and otherwise
    // straight to the screen: while it keeps changing so, the picture would cost more
    // than it saves. The next frame that changes little draws the picture whole again.
    BackdropPlan advance(const BackdropFrame& frame);
    // The picture holds nothing any more (a frame without a backdrop, a lost context, a
    // new target size).
    void forget();
    bool holdsPicture() const { return picture_; }

    // Where `now` differs from the kept frame, in target pixels, merged into at most
    // kMostRects rectangles; false when the two cannot be compared step by step. With
    // `appended`, `now` may also end in opaque, unclipped batches the kept frame lacks: it
    // gets the index of the first (the step count when there are none).
    bool changes(const BackdropFrame& now, std::vector<PixelRect>* dirty,
                 size_t* appended = nullptr) const;

private:
    void keep(const BackdropFrame& frame);

    bool kept_ = false;     // a frame is kept
    bool picture_ = false;  // the picture holds the kept frame
    bool calm_ = true;      // the kept frame changed little from the one before it
    Rect visible_;
    Color4B clear_;
    int width_ = 0, height_ = 0;
    std::vector<BackdropStep> steps_;
    std::vector<Quad> quads_;
};

// The steps of `frame` that draw anything inside `rects`, for drawing the picture again
// there: each batch keeps only its quads that reach into a rectangle (a quad outside them
// changes no pixel in them), empty batches go, clipping changes stay. Their quads go into
// `quads` (the steps' `first` counts there).
std::vector<BackdropStep> stepsTouching(const BackdropFrame& frame,
                                        const std::vector<PixelRect>& rects,
                                        std::vector<Quad>* quads);

// The pixels a quad can touch on a width x height target showing `visible`, one pixel
// wider all round for rounding; empty when it lies outside.
PixelRect pixelBounds(const Quad& quad, const Rect& visible, int width, int height);

// The total area of rectangles that do not overlap one another.
long long totalArea(const std::vector<PixelRect>& rects);

}  // namespace nv
