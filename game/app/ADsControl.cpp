// The interstitial gate for returns from the background.
#include "app/ADsControl.h"

#include <sys/time.h>

ADsControl* ADsControl::_instance = nullptr;

ADsControl* ADsControl::getInstance() {
    // Plain values only, so the object outliving every screen needs no heap.
    static ADsControl instance;
    if (_instance == nullptr) _instance = &instance;
    return _instance;
}

double ADsControl::getCurrentTime() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 0.000001;
}

void ADsControl::setShowAdTime() {
    showAdTime = getCurrentTime();
}

void ADsControl::enterBackgroundSetFlag() {
    if (getCurrentTime() - showAdTime < 1.0)
        adCausedBackground = true;
    else
        showAdTime = getCurrentTime();
    wentBackground = true;
}

bool ADsControl::enterForegroundCanShowAd() {
    const bool canShow =
        getCurrentTime() - showAdTime > minAdInterval && !adCausedBackground && wentBackground;
    adCausedBackground = false;
    wentBackground = false;
    return canShow;
}
