// The window or surface the game draws on: its size in screen pixels, the design
// resolution the game is laid out in, and the mapping between the two. Screen points
// have their origin at the top-left, design points at the bottom-left. Runners subclass
// it for their surface (an SDL window, an off-screen EGL surface) and feed it touches.
#pragma once

#include <cstdint>

#include "engine/core/Types.h"

namespace nv {

enum class ResolutionPolicy {
    // The design rectangle fills the whole screen, stretched on each axis.
    EXACT_FIT,
    // The design rectangle fills the screen uniformly; the longer side is cut.
    NO_BORDER,
    // The whole design rectangle shows, uniformly scaled, with bars on the long side.
    SHOW_ALL,
    // The design width fills the screen width; the visible height follows the screen,
    // centred on the design rectangle.
    FIXED_WIDTH,
    // As FIXED_WIDTH with the axes swapped.
    FIXED_HEIGHT,
};

class GLView {
public:
    GLView() = default;
    virtual ~GLView() = default;

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The part of the design plane the screen shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Screen pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design rectangle lies on the screen, in pixels from the bottom-left.
    Rect getViewportRect() const;

    Vec2 convertToDesign(const Vec2& screenPoint) const;
    Vec2 convertToScreen(const Vec2& designPoint) const;

    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    // Desktop windows: handle pending window events; true when the window wants to close.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    virtual void end() {}

    // Touches from the platform, in screen pixels; converted and handed to the
    // Director's event dispatcher.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);

private:
    void updateScale();

    Size frame_{720, 1280};
    Size design_{720, 1280};
    Size requested_{720, 1280};  // as asked; the fixed policies stretch design_ to the screen
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace nv
