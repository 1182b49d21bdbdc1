// The game's side of the bridge to the Java host: one function per static Java method the
// game calls (ads, banners, analytics, rating, support mail, quitting, vibration), and the
// reward-video result coming back. Everything goes through nv::NativeBridge::get(), so the
// phone, the desktop and the headless runner are reached the same way. A host method that
// cannot be resolved is skipped; a query that cannot be made answers false.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// Static methods of the host class "com/android/client/Pylon". Game thread.
struct Pylon {
    static constexpr const char* kClass = "com/android/client/Pylon";
    static constexpr const char* kDefaultLabel = "default,default";
    static constexpr const char* kSupportText = "I want to suggest / complain that:";

    static bool hasRewardAd();
    // The result arrives later, on the host's thread, with the same number.
    static void showRewardAd(const std::string& placement, int number);
    static void showRewardAd(int number);
    static bool hasFull(const std::string& placement);
    static void loadFullAd(const std::string& placement);
    static void showFullAd(const std::string& placement);
    static void showBanner(int position);
    static void closeBanner();
    static void trackEvent(const std::string& event, const std::string& label = kDefaultLabel);
    static void onQuit();
    static void rate();
    static void support(const std::string& address, const std::string& text);
    // The mail to the game's own support address, with the standard opening line.
    static void support();
    // The support address the game mails to.
    static const char* supportAddress();
};

// Static methods of the host activity "org.pylonfw.cpp.AppActivity". Game thread.
struct AppActivity {
    static constexpr const char* kClass = "org.pylonfw.cpp.AppActivity";

    static void vibrate(int64_t milliseconds);
    static void CloseVibrate();
};

// The slot the reward-video callback lives in. It is assigned on the game thread and called
// on the host's thread, so it guards its function; assigning it also routes the bridge's
// reward results here (nv::NativeBridge::setRewardResultHandler).
class RewardCallbackSlot {
public:
    using Fn = std::function<void(bool watched, int number)>;
    RewardCallbackSlot& operator=(Fn fn);
    explicit operator bool() const;
    // Calls the function when one is set; nothing happens otherwise. Any thread.
    void operator()(bool watched, int number) const;

private:
    mutable std::mutex mutex_;
    Fn fn_;
};

// The reward-video callback. The host reports (watched, number) on its own thread; the
// home screen sets rewardAdCallback_, when first built, to fill the data store's mailbox.
struct VexoSDK {
    // Empty until set.
    static RewardCallbackSlot rewardAdCallback_;
    // Where the bridge delivers results: calls rewardAdCallback_ when it is set. Any thread.
    static void onRewardResult(bool watched, int number);
};
