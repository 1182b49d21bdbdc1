// The game's entry object. The platform glue creates it through createApplication(); the
// engine calls it before the render surface exists, at launch, and on each trip to the
// background and back. Launch fixes the design resolution and frame rate, records the
// screen geometry in uiData, starts the one-second timer and opens the first scene.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public nv::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // RGBA 8 bits each, depth 24, stencil 8 (masked drawing needs it), no multisampling.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // A save that failed during the session is tried once more before the game ends.
    void applicationWillTerminate() override;

    // Starts the timer thread once per process (a relaunch of the glue must not add a
    // second one, which would count every second twice).
    static void CreateTimeThread();
    // One beat of the timer thread; the engine's timer sleeps a second between beats, for
    // the life of the process. Runs on the timer thread.
    static void TimeThread();

    // The return interstitial: the ad cover on the running scene, then the banner back.
    void showHomeFullAdPreAni();
    void showHomeFullAdEnd();

    // Seconds of absence (timer beats) above which a return may show an interstitial.
    static constexpr int kLongAbsence = 40;
};
