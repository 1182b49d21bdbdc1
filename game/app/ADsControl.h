// Decides whether a return to the foreground may put up an interstitial: the absence must
// be long enough, not caused by an advertisement, and follow a trip to the background.
// A singleton created on first use and never destroyed. Game thread only.
#pragma once

class ADsControl {
public:
    static ADsControl* getInstance();

    // showAdTime = now; called just before an interstitial or a rewarded video is shown.
    void setShowAdTime();
    // Wall-clock seconds since the epoch, microseconds as the fraction.
    double getCurrentTime() const;
    // The app goes to the background: within 1 s of showAdTime the trip counts as caused
    // by the advertisement; otherwise showAdTime becomes now.
    void enterBackgroundSetFlag();
    // The app is back after a long absence: true when more than minAdInterval seconds
    // passed since showAdTime, the trip was not caused by an advertisement, and the app did
    // go to the background. Both flags are cleared whatever the answer.
    bool enterForegroundCanShowAd();

    double minAdInterval = 8.0;
    double showAdTime = 0.0;
    bool adCausedBackground = false;
    bool wentBackground = false;

    static ADsControl* _instance;

private:
    ADsControl() = default;
};
