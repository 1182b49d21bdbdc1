// The kept backdrop picture: its framebuffer, the clearing of what is drawn again, and the
// quad that shows it.
#include "engine/render/GLBackdrop.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/core/Log.h"

namespace nv {

bool GLBackdrop::prepare(int width, int height) {
    // The usual path: the size is unchanged, so the picture and the record of what it holds both
    // stay.
    if (target_.framebuffer() && target_.width() == width && target_.height() == height)
        return true;
    // The record goes together with the pixels; otherwise the next plan would count on steps that
    // the new framebuffer never received.
    record_.forget();
    target_.destroy();
    // One failure holds for every size until abandon() resets the flag, so the error is logged
    // once and not on each frame.
    if (failed_) return false;
    std::string error;
    if (!target_.create(width, height, &error)) {
        NVLOGE("backdrop picture %dx%d: %s; panels draw the screen under them in full", width,
               height, error.c_str());
        failed_ = true;
        return false;
    }
    // Texel for pixel: nearest sampling copies the picture exactly.
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    // Replaces the linear filters that GLFramebuffer::create set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // create() leaves its framebuffer bound when it succeeds.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GLBackdrop::release() {
    record_.forget();
    target_.destroy();
}

void GLBackdrop::abandon() {
    record_.forget();
    target_.abandon();
    // A new context may manage what the old one could not, so prepare() tries again.
    failed_ = false;
}

void GLBackdrop::clearDirty(const std::vector<PixelRect>& rects, Color4B clear) const {
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the colour mask, stencil mask and scissor, so the masks are opened before
    // anything is cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    // Inside the rectangles the stencil becomes 0x80: the dirty bit set, the seven clip bits below
    // it zero.
    glClearStencil(GLint(kDirtyBit));
    for (const PixelRect& r : rects) {
        glScissor(r.x, r.y, r.w, r.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // Back to zero for later clears that set no value themselves, as in GLRenderer::applyStencil.
    glClearStencil(0);
}

Quad GLBackdrop::pictureQuad(const Rect& visible) {
    const Color4B white{255, 255, 255, 255};
    const float x0 = visible.minX(), x1 = visible.maxX();
    const float y0 = visible.minY(), y1 = visible.maxY();
    // Corners run bl, br, tl, tr, the order the renderer's index buffer expects. White leaves the
    // texels unchanged when the shader multiplies by it.
    return {
        {x0, y0, 0, 0, white}, {x1, y0, 1, 0, white}, {x0, y1, 0, 1, white}, {x1, y1, 1, 1, white}};
}

}  // namespace nv
