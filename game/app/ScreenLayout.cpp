// Launch-time screen geometry.
#include "app/ScreenLayout.h"

#include <algorithm>

#include "data/uiData.h"

ScreenLayout ScreenLayout::fromVisibleSize(float visibleWidth, float visibleHeight) {
    // A view reporting a nonsense size (negative, NaN, huge) gives a plain layout rather
    // than an undefined conversion.
    auto toInt = [](float v) { return v >= 0 && v <= 1e6f ? static_cast<int>(v) : 0; };
    ScreenLayout l;
    l.width = toInt(visibleWidth);
    l.height = toInt(visibleHeight);
    l.ratio = l.width == 0 ? 0 : l.height * 100 / l.width;
    l.tall = l.ratio > kTallRatio;
    if (l.tall) {
        // The design width spans the screen, so one design unit is s pixels.
        const float s = static_cast<float>(l.width / 720.0);
        l.offY = static_cast<int>(std::clamp((l.height - 1280 * s) / s, 0.0f, 1e9f));
    }
    return l;
}

void ScreenLayout::store() const {
    uiData::mobile_Screen_Width = width;
    uiData::mobile_Screen_Height = height;
    uiData::mobile_NeedUpUI = tall;
    uiData::mobileOffY = offY;
}
