// The screen geometry fixed at launch: which design resolution the screen gets and how much
// taller than 1280 design units a tall screen shows. Every screen lays itself out from the
// copy kept in uiData.
#pragma once

struct ScreenLayout {
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kTallDesignHeight = 1520;
    // Screens with height * 100 / width above this are taller than 16:9.
    static constexpr int kTallRatio = 177;

    int width = 0;  // visible size, truncated
    int height = 0;
    int ratio = 0;      // height * 100 / width, 0 for a zero width
    bool tall = false;  // 720 x 1520, fixed width; otherwise 720 x 1280 stretched
    int offY = 0;       // on a tall screen, the visible design height above 1280

    static ScreenLayout fromVisibleSize(float visibleWidth, float visibleHeight);
    // Writes the geometry into uiData (mobile_Screen_Width/Height, mobile_NeedUpUI,
    // mobileOffY).
    void store() const;
};
