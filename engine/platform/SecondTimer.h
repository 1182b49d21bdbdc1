// The one-second timer the game's timer thread runs on. In normal runs it is a detached
// thread that sleeps one second between ticks; the headless runner and tests switch it to
// manual mode and tick it from their script, so runs are reproducible.
#pragma once

#include <functional>

namespace nv {

class SecondTimer {
public:
    using Tick = std::function<void()>;

    // Starts calling `tick` once a second on a detached thread (or, in manual mode, on
    // each manualTick()). Returns false when the thread cannot be started.
    static bool start(Tick tick);
    // Manual mode: start() spawns no thread; manualTick() runs the tick on the caller.
    static void setManual(bool manual);
    static bool isManual();
    static void manualTick();
};

}  // namespace nv
