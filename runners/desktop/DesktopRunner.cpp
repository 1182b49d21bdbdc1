// The desktop frame loop, with what may ride on it: a session record (--record), a script
// fed to the window (--play-script) and the live reload of a --map level.
#include "DesktopRunner.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "MapReload.h"
#include "RecordedAudio.h"
#include "RunnerSetup.h"
#include "SessionRecorder.h"
#include "WindowFeeder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/SecondTimer.h"
#include "engine/platform/StandInHost.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/FramePacer.h"

namespace nv::runner {

namespace {

// What runs between the frames: before the window's events are polled, and after the
// game's frame has been stepped and drawn. With `stepwise`, each game step is drawn on its
// own (see StepwiseFrames).
struct LoopHooks {
    std::function<void()> beforePoll;
    std::function<void()> afterFrames;
    bool stepwise = false;
};

// A recorded or fed session draws every step it runs, once, and nothing between steps, as
// its headless replay does: what a drawn frame does besides drawing (pictures going up to
// the GPU a few megabytes a frame) then happens at the same steps in both. The steps still
// follow real time, 60 a second, through a pacer of the loop's own.
class StepwiseFrames {
public:
    explicit StepwiseFrames(Director& director) : director_(director) {
        director_.setRealTimePacing(false);
        pacer_.setStep(director_.getAnimationInterval());
    }
    void run() {
        const auto now = std::chrono::steady_clock::now();
        // Back from the background, the clock starts afresh, as the director's own does.
        if (!director_.isAnimating() || !wasAnimating_) pacer_.reset();
        wasAnimating_ = director_.isAnimating();
        const int steps = pacer_.advance(std::chrono::duration<double>(now - last_).count());
        last_ = now;
        for (int i = 0; i < steps; ++i) director_.mainLoop();
    }

private:
    Director& director_;
    FramePacer pacer_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool wasAnimating_ = true;
};

// Polls the window and runs the game's frames until the window closes or `quit` is set;
// returns the frames run. After `quitAfterFrames` frames the window is asked to close.
int runFrames(SdlGLView& view, Director& director, int quitAfterFrames, const bool& quit,
              const LoopHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    std::optional<StepwiseFrames> stepwise;
    if (hooks.stepwise) stepwise.emplace(director);
    int frame = 0;
    for (; !quit && !view.windowShouldClose(); ++frame) {
        // Closing goes through the window system's own quit event, as a click on the
        // window's close button would.
        if (frame == quitAfterFrames) view.pushQuitEvent();
        hooks.beforePoll();
        view.pollEvents();
        if (view.windowShouldClose()) break;
        if (stepwise)
            stepwise->run();
        else
            director.mainLoop();  // draws and swaps the window's buffers
        hooks.afterFrames();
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

std::string dateText(int y, int m, int d) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// The local date of the wall clock, whatever date the game is shown.
void realDate(int* y, int* m, int* d) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    *y = local.tm_year + 1900;
    *m = local.tm_mon + 1;
    *d = local.tm_mday;
}

// A recorded session runs on what a replay can give it: a known seed, a fixed date that
// follows the wall clock's at frame boundaries, the one-second timer ticked between frames
// and reward results delivered there. Returns the script's head.
SessionStart prepareRecording(const RunnerOptions& options, StandInHost& host) {
    SessionStart start;
    // Never seeded, the C library's generator runs as if seeded with 1.
    start.options = {"--seed", std::to_string(options.seed.value_or(1))};
    int y, m, d;
    if (options.date) {
        start.options.insert(start.options.end(), {"--date", *options.date});
    } else {
        realDate(&y, &m, &d);
        Clock::setFixedDate(y, m, d);
        start.options.insert(start.options.end(), {"--date", dateText(y, m, d)});
    }
    start.options.insert(start.options.end(), {"--size", std::to_string(options.width) + "x" +
                                                             std::to_string(options.height)});
    if (options.level != 0)
        start.options.insert(
            start.options.end(),
            {"--level", options.level < 0 ? "teach" : std::to_string(options.level)});
    if (!options.map.empty())
        start.options.insert(start.options.end(), {"--map", mapFilePath(options)});
    for (const std::string& r : options.resDirs)
        start.options.insert(start.options.end(), {"--res", std::filesystem::absolute(r).string()});
    for (const std::string& h : options.host)
        start.options.insert(start.options.end(), {"--host", h});
    start.saveGiven = true;
    start.record = readSaveRecord();
    SecondTimer::setManual(true);
    host.holdRewardsForGameThread();
    return start;
}

// The one-second timer of a recorded session, ticked between frames by the wall clock.
class TimerPump {
public:
    explicit TimerPump(SessionRecorder& recorder, bool followDate)
        : recorder_(recorder), followDate_(followDate) {
        realDate(&y_, &m_, &d_);
    }
    void beforePoll() {
        auto now = std::chrono::steady_clock::now();
        if (now < next_) return;
        next_ += std::chrono::seconds(1);
        if (next_ < now) next_ = now + std::chrono::seconds(1);
        if (followDate_) followTheDate();
        recorder_.timerTick();
        SecondTimer::manualTick();
    }

private:
    void followTheDate() {
        int y, m, d;
        realDate(&y, &m, &d);
        if (y == y_ && m == m_ && d == d_) return;
        y_ = y, m_ = m, d_ = d;
        Clock::setFixedDate(y, m, d);
        recorder_.date(y, m, d);
    }

    SessionRecorder& recorder_;
    bool followDate_;
    int y_ = 0, m_ = 0, d_ = 0;
    std::chrono::steady_clock::time_point next_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(1);
};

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
    const bool recording = !options.record.empty();
    std::optional<SessionStart> start;
    if (recording) start = prepareRecording(options, host);

    // A recorded or fed session runs as its headless replay will (replayable): what is
    // played is also kept for the dumps, pictures are waited for, each step is drawn.
    SdlMixerAudioEngine speaker;
    RecordedAudio recordedAudio(speaker);
    const bool replayable = recording || !options.playScript.empty();
    AudioEngine::set(replayable ? static_cast<AudioEngine*>(&recordedAudio) : &speaker);
    auto startFailed = [](const std::string& why) {
        NVLOGE("desktop start-up failed: %s", why.c_str());
        NativeBridge::set(nullptr);
        AudioEngine::set(nullptr);
        return 2;
    };

    SessionRecorder recorder;
    if (recording && !recorder.open(options.record, *start, &error)) return startFailed(error);
    WindowFeeder feeder;
    if (!options.playScript.empty() && !feeder.open(options.playScript, &error))
        return startFailed(error);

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
    // A recorded session's dumps report the fill, as its headless replay's do.
    renderer.setCountFill(true);

    bool quit = false;
    host.setQuitHandler([&quit] { quit = true; });
    view.onEnterBackground = [&] {
        if (recording) recorder.background();
        app->applicationDidEnterBackground();
    };
    view.onEnterForeground = [&] {
        if (recording) recorder.foreground();
        app->applicationWillEnterForeground();
    };
    view.onResized = [&renderer](int w, int h) { renderer.setTarget(0, w, h); };
    if (recording) {
        view.onTouch = [&recorder](int phase, Vec2 p) { recorder.touch(phase, p); };
        view.onBackKey = [&recorder](bool pressed) { recorder.backKey(pressed); };
    }

    Director* director = Director::getInstance();
    // The game steps by real time: a frame late or early (a slow machine, a display that
    // shows frames at its own rate) runs more or fewer steps, never a slower or faster game.
    director->setRealTimePacing(true);
    // A recorded or fed session's frames must match its replay's: like a headless run, each
    // waits for the pictures it draws instead of being held while they decode.
    if (replayable) PictureLoader::getInstance().setWaitForDecodes(true);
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

    // An edited map is reloaded, except in a recorded session: its replay has only the
    // map as it is when it is replayed.
    MapReload reload;
    const bool reloading = !options.map.empty() && !recording && !options.demo;
    if (reloading && !reload.start(mapFilePath(options), &error)) NVLOGW("%s", error.c_str());
    if (!options.map.empty() && recording)
        NVLOG("the map is not reloaded while the session is recorded");
    TimerPump timer(recorder, !options.date);

    LoopHooks hooks;
    hooks.beforePoll = [&] {
        if (!options.playScript.empty()) feeder.beforePoll(view, renderer);
        if (recording) {
            timer.beforePoll();
            for (int number : host.takeDueRewards()) {
                recorder.reward(number, true);
                NativeBridge::deliverRewardResult(true, number);
            }
        }
        if (reloading) reload.beforePoll();
    };
    hooks.stepwise = replayable;
    hooks.afterFrames = [&] {
        if (recording) recorder.afterFrames(renderer);
    };
    const int frames = runFrames(view, *director, options.quitAfterFrames, quit, hooks);
    NVLOG("window closed after %d frames", frames);
    if (recording) {
        // One last step, so that everything recorded has reached the game before the final
        // dump, as it has in the replay.
        director->setRealTimePacing(false);
        director->mainLoop();
        recorder.finish(renderer);
    }
    endRun(app, host);
    AudioEngine::set(nullptr);
    if (status == 0 && feeder.failures() > 0) status = 1;
    return status;
}

}  // namespace nv::runner
