// The headless GL context: a GLES 2.0 context through EGL with no window, rendering into an
// off-screen framebuffer of the requested size (with depth and stencil). Mesa's surfaceless
// platform is preferred; a small pbuffer on the default display is the fallback.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/render/GLFramebuffer.h"

namespace nv {

class EglContext {
public:
    enum class Platform { Any, Surfaceless, Pbuffer };

    // Makes the context current and binds its framebuffer. nullptr (and `error` filled)
    // when no GLES2 context can be had. `platform` forces one way (tests of the fallback).
    static std::unique_ptr<EglContext> create(int width, int height, const GLContextAttrs& attrs,
                                              std::string* error,
                                              Platform platform = Platform::Any);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent();
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    // The framebuffer every frame is drawn into.
    unsigned framebuffer() const { return target_.framebuffer(); }
    // "surfaceless" or "pbuffer": how the context was made.
    const std::string& platform() const { return platform_; }

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    std::string platform_;
    GLFramebuffer target_;
};

}  // namespace nv
