// The desktop view: an SDL2 window with a GLES 2.0 context. The frame (what the game sees)
// keeps the requested phone size in pixels; the window may be smaller to fit the monitor,
// and mouse positions are scaled back into frame pixels. Left mouse button = one finger,
// Escape and Backspace = the back key, closing the window asks the loop to stop.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"

struct SDL_Window;

namespace nv {

class SdlGLView : public GLView {
public:
    SdlGLView() = default;
    ~SdlGLView() override;
    SdlGLView(const SdlGLView&) = delete;
    SdlGLView& operator=(const SdlGLView&) = delete;

    // Opens the window and makes its context current. False (with `error`) on failure.
    bool create(const std::string& title, int frameWidth, int frameHeight,
                const GLContextAttrs& attrs, std::string* error);

    void swapBuffers() override;
    void pollEvents() override;
    bool windowShouldClose() override { return closeRequested_; }
    void end() override { closeRequested_ = true; }

    // Queues a window-system quit, handled by the next pollEvents like a closed window.
    void pushQuitEvent();

    // The window's drawable size in pixels (the GL target).
    int drawableWidth() const;
    int drawableHeight() const;

    // Called from pollEvents when the window is minimised / restored, and when the window
    // system gives it another size (with the new drawable size in pixels).
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;
    std::function<void(int, int)> onResized;
    // Called from pollEvents just before the game is given a touch (phase: 0 down, 1 move,
    // 2 up; at its design point) or the back key (down or up): what a session record keeps.
    std::function<void(int, Vec2)> onTouch;
    std::function<void(bool)> onBackKey;

    // Queue window-system events, handled by the next pollEvents like the user's own: a
    // touch phase at a design point (as a left-button mouse event), the back key (Escape),
    // the window minimised (true) or restored (false). Used to feed the window a script.
    void pushTouchEvent(int phase, Vec2 design);
    void pushBackKeyEvent(bool pressed);
    void pushMinimisedEvent(bool minimised);
    // The next swapBuffers shows nothing, so that the frame just drawn can be read back
    // from the back buffer before it is shown.
    void holdNextSwap() { holdSwap_ = true; }

private:
    void touch(int phase, int windowX, int windowY);

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool holdSwap_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace nv
