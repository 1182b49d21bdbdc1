// The desktop frame loop.
#include "DesktopRunner.h"

#include <chrono>
#include <memory>
#include <thread>

#include "RunnerSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/StandInHost.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

namespace nv::runner {

namespace {

// Polls the window and runs the game's frames until the window closes or `quit` is set;
// returns the frames run. After `quitAfterFrames` frames the window is asked to close.
int runFrames(SdlGLView& view, Director& director, int quitAfterFrames, const bool& quit) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    int frame = 0;
    for (; !quit && !view.windowShouldClose(); ++frame) {
        // Closing goes through the window system's own quit event, as a click on the
        // window's close button would.
        if (frame == quitAfterFrames) view.pushQuitEvent();
        view.pollEvents();
        if (view.windowShouldClose()) break;
        director.mainLoop();  // draws and swaps the window's buffers
        // Draw no more often than the game steps: a frame between two steps would show
        // the same picture. After a long stall, start afresh rather than rushing.
        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director.getAnimationInterval()));
        next += interval;
        auto now = Clock::now();
        if (next < now - interval * 4) next = now;
        std::this_thread::sleep_until(next);
    }
    return frame;
}

}  // namespace

int runDesktop(const RunnerOptions& options, const std::string& argv0) {
    StandInHost host(StandInHost::Mode::Desktop);
    NativeBridge::set(&host);
    std::string error;
    if (!applyCommonOptions(options, userDataDir(""), argv0, host, &error)) {
        NVLOGE("%s", error.c_str());
        NativeBridge::set(nullptr);
        return 2;
    }

    SdlMixerAudioEngine audio;
    AudioEngine::set(&audio);
    auto startFailed = [](const std::string& why) {
        NVLOGE("desktop start-up failed: %s", why.c_str());
        NativeBridge::set(nullptr);
        AudioEngine::set(nullptr);
        return 2;
    };

    std::unique_ptr<Application> app(makeApplication(options));
    if (!app) return startFailed("the application could not be created");
    app->initGLContextAttrs();
    SdlGLView view;
    if (!view.create("Nightvane", options.width, options.height, Application::getGLContextAttrs(),
                     &error))
        return startFailed(error);
    GLRenderer renderer;
    if (!renderer.init(&error)) return startFailed(error);
    // The frame keeps the phone's size for the game; the drawable is the (maybe smaller)
    // window, and the projection maps the visible design rectangle onto all of it.
    renderer.setTarget(0, view.drawableWidth(), view.drawableHeight());

    bool quit = false;
    host.setQuitHandler([&quit] { quit = true; });
    view.onEnterBackground = [&app] { app->applicationDidEnterBackground(); };
    view.onEnterForeground = [&app] { app->applicationWillEnterForeground(); };
    view.onResized = [&renderer](int w, int h) { renderer.setTarget(0, w, h); };

    Director* director = Director::getInstance();
    // The game steps by real time: a frame late or early (a slow machine, a display that
    // shows frames at its own rate) runs more or fewer steps, never a slower or faster game.
    director->setRealTimePacing(true);
    director->setOpenGLView(&view);
    director->setRenderer(&renderer);
    int status = 0;
    if (!app->applicationDidFinishLaunching()) {
        NVLOGE("the application did not finish launching");
        status = 2;
        quit = true;
    } else {
        openStartLevel(options);
    }

    const int frames = runFrames(view, *director, options.quitAfterFrames, quit);
    NVLOG("window closed after %d frames", frames);
    endRun(app, host);
    AudioEngine::set(nullptr);
    return status;
}

}  // namespace nv::runner
