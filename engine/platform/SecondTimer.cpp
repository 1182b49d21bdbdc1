// The detached one-second thread, or the script-driven manual ticks.
#include "engine/platform/SecondTimer.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace nv {

namespace {
// Set by the runner before the game starts; read on the game thread.
std::atomic<bool> gManual{false};
std::mutex gTickMutex;
SecondTimer::Tick gManualTick;
}  // namespace

bool SecondTimer::start(Tick tick) {
    if (gManual.load()) {
        std::lock_guard<std::mutex> lock(gTickMutex);
        gManualTick = std::move(tick);
        return true;
    }
    try {
        std::thread([tick = std::move(tick)] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::microseconds(1000000));
                tick();
            }
        }).detach();
    } catch (const std::system_error& e) {
        NVLOGE("timer thread: cannot start (%s); timed rewards will not advance", e.what());
        return false;
    }
    return true;
}

void SecondTimer::setManual(bool manual) {
    gManual.store(manual);
}

bool SecondTimer::isManual() {
    return gManual.load();
}

void SecondTimer::manualTick() {
    Tick t;
    {
        std::lock_guard<std::mutex> lock(gTickMutex);
        t = gManualTick;
    }
    if (t) t();
}

}  // namespace nv
