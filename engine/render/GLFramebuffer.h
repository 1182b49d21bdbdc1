// An off-screen GLES2 render target: an RGBA colour texture plus a packed depth24/stencil8
// renderbuffer, so that the clipping container's stencil always exists whatever the
// window system offers. Needs a current GL context for its whole life.
#pragma once

#include <string>

namespace nv {

class GLFramebuffer {
public:
    GLFramebuffer() = default;
    ~GLFramebuffer();
    GLFramebuffer(const GLFramebuffer&) = delete;
    GLFramebuffer& operator=(const GLFramebuffer&) = delete;

    // Creates the target; on failure returns false and fills `error`.
    bool create(int width, int height, std::string* error);
    void destroy();
    // The context that made it is gone, and its names with it: they are dropped without a
    // GL call (in a new context they could name other objects).
    void abandon();

    unsigned framebuffer() const { return fbo_; }
    unsigned texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0, stencilOnly_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace nv
