// The GL side of a frame's backdrop (see Backdrop.h): the kept picture, an off-screen
// framebuffer the size of the target, and the record of what it holds. GLRenderer draws
// the backdrop's steps into it (whole, or only inside the rectangles that changed) and
// shows it as one opaque quad. Game thread, with the GL context current.
#pragma once

#include <vector>

#include "engine/render/Backdrop.h"
#include "engine/render/GLFramebuffer.h"

namespace nv {

class GLBackdrop {
public:
    // The stencil bit that marks the rectangles being drawn again; the clipping of a
    // backdrop drawn that way uses the bits below it.
    static constexpr unsigned kDirtyBit = 0x80;
    static constexpr int kClipLevels = 7;

    // Makes the picture ready for a target of width x height pixels: a new size makes a
    // new framebuffer, which holds nothing yet. False when it cannot be made (said once
    // for each context); the backdrop is then drawn straight to the screen.
    bool prepare(int width, int height);
    // What drawing `frame` into the picture takes; the picture then holds it.
    BackdropPlan plan(const BackdropFrame& frame) { return record_.advance(frame); }
    // The frame has no backdrop: the picture's memory goes.
    void release();
    // The context is gone: its names are forgotten, nothing deleted.
    void abandon();

    unsigned framebuffer() const { return target_.framebuffer(); }
    unsigned texture() const { return target_.texture(); }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

    // Clears the stencil, then `rects` of the picture to `clear` with kDirtyBit set in
    // them only, so that what is drawn next lands there alone. The picture's framebuffer
    // is bound.
    void clearDirty(const std::vector<PixelRect>& rects, Color4B clear) const;
    // The quad that shows the whole picture over `visible` (design units), texel for
    // pixel: row 0 of the picture is the bottom of the screen.
    static Quad pictureQuad(const Rect& visible);

private:
    GLFramebuffer target_;
    BackdropRecord record_;
    bool failed_ = false;  // said for this context that the framebuffer cannot be made
};

}  // namespace nv
