// The game as the Java app drives it: the application, the renderer drawing into the
// app's GL surface, and a view of the surface's size. Everything here runs on the app's
// render thread, which is the game thread; the Java side queues touches, keys and the
// lifecycle onto that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/GLView.h"

namespace nv {
class Application;
class GLRenderer;
class JniAudioEngine;
}  // namespace nv

class AndroidSession {
public:
    static AndroidSession& instance();

    // Where the content tree (the folder holding "res") and the writable directory are;
    // called before the first surface.
    void setPaths(const std::string& contentRoot, const std::string& writableDir);

    // The surface's GL context is current. The first call creates and launches the
    // application; later calls come with a new context, in which GL state is made again.
    void surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);
    void drawFrame();

    // Touches in surface pixels, origin top-left.
    void touchesBegin(int n, const intptr_t ids[], const float xs[], const float ys[]);
    void touchesMove(int n, const intptr_t ids[], const float xs[], const float ys[]);
    void touchesEnd(int n, const intptr_t ids[], const float xs[], const float ys[]);
    void touchesCancel(int n, const intptr_t ids[], const float xs[], const float ys[]);
    void backKey(bool pressed);

    void pause();
    void resume();
    // The player quit (the activity is finishing): the game's scenes, application, sound
    // and GL state are ended, so a later launch in the same process starts a fresh game
    // instead of resuming the old scene. The data store stays, as the save file holds it.
    void quit();

    bool launched() const { return launched_; }

private:
    AndroidSession();
    ~AndroidSession();
    // The framebuffer bound when the surface came: 0 for a window surface.
    void bindRenderTarget(int width, int height);

    std::unique_ptr<nv::Application> app_;
    std::unique_ptr<nv::GLRenderer> renderer_;
    std::unique_ptr<nv::JniAudioEngine> audio_;
    nv::GLView view_;
    bool launched_ = false;
    bool paused_ = false;
};
