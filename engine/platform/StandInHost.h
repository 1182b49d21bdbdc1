// The Java host's stand-in on the desktop and in the headless runner. It knows the host
// methods the game calls, records every call (method, signature, arguments) for the dump's
// "host" section, and answers the two queries from its settings: `reward=0|1` for
// hasRewardAd and `full=0|1` for hasFull. In desktop mode showRewardAd reports the video as
// watched from a worker thread about a second later, as the phone's host does; in headless
// mode results come only from the script (NativeBridge::deliverRewardResult).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace nv {

class StandInHost : public NativeBridge {
public:
    enum class Mode { Headless, Desktop };

    struct Call {
        std::string cls;  // with slashes
        std::string method;
        std::string signature;
        std::vector<JavaArg> args;
    };

    explicit StandInHost(Mode mode,
                         std::chrono::milliseconds rewardDelay = std::chrono::milliseconds(1000));
    ~StandInHost() override;  // stops and joins the reward thread
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    bool callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<JavaArg>& args) override;
    bool callStaticBool(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<JavaArg>& args) override;

    // Host answers, settable at any time: key "reward" or "full", value "0" or "1".
    // False (and one log line) for an unknown key or value.
    bool set(const std::string& key, const std::string& value);
    // The same from "KEY=VALUE", as `--host` and the script's `host` command give it.
    bool set(const std::string& keyValue);
    bool rewardAvailable() const { return reward_.load(); }

    // The calls made since the previous take, oldest first.
    std::vector<Call> takeCalls();

    // Desktop mode: called on the game thread when the game asks the host to quit (the
    // runner closes its window). Headless mode: onQuit ends nothing.
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

    // Desktop mode, for a recorded session: from now on the reward thread delivers nothing;
    // the game thread takes the results that are due between two frames (takeDueRewards)
    // and delivers them itself, so that each lands at a frame a script can name.
    void holdRewardsForGameThread();
    // The video numbers whose result is due, oldest first (each reported as watched).
    std::vector<int> takeDueRewards();

    // Stops the reward thread; results not yet delivered are dropped. Idempotent.
    void shutdown();

private:
    // The host table; false when (class, method, signature) is not one of its methods.
    static bool knows(const std::string& cls, const std::string& method,
                      const std::string& signature, bool returnsBool);
    bool record(const std::string& cls, const std::string& method, const std::string& signature,
                const std::vector<JavaArg>& args, bool returnsBool);
    void queueReward(int number);
    void rewardLoop();

    const Mode mode_;
    const std::chrono::milliseconds rewardDelay_;

    // Written by the runner's options and script on the game thread; read when the game
    // queries the host (game thread) and by tests from other threads.
    std::atomic<bool> reward_{true};
    std::atomic<bool> full_{true};

    std::mutex callsMutex_;  // game thread records, the dump takes (also the game thread)
    std::vector<Call> calls_;

    std::function<void()> quitHandler_;  // game thread only

    // Pending rewards: queued on the game thread, delivered on the reward thread.
    struct Pending {
        std::chrono::steady_clock::time_point due;
        int number;
    };
    std::mutex rewardMutex_;
    std::condition_variable rewardWake_;
    std::deque<Pending> pending_;
    bool stopping_ = false;           // guarded by rewardMutex_
    bool heldForGameThread_ = false;  // guarded by rewardMutex_
    std::thread rewardThread_;
};

}  // namespace nv
