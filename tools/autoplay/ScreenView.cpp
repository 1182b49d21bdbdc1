// The screen at the current camera and what covers it, as the level names it (see
// ScreenView.h).
#include "ScreenView.h"

#include <algorithm>

#include "data/uiData.h"
#include "level/LayerKiller.h"

namespace nv::autoplay {

namespace {

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

}  // namespace

ScreenView::ScreenView(const LayerKiller* level)
    : offset_(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY)),
      screen_(0, 0, kDesignWidth, kDesignHeight + float(uiData::mobileOffY)),
      covered_(level->coveredRects()) {}

bool ScreenView::shows(const Vec2& mapPoint) const {
    Vec2 p = mapPoint + offset_;
    return screen_.containsPoint(p) && !covered(mapPoint);
}

bool ScreenView::covered(const Vec2& mapPoint) const {
    Vec2 p = mapPoint + offset_;
    if (!screen_.containsPoint(p)) return false;
    return std::any_of(covered_.begin(), covered_.end(),
                       [&](const Rect& r) { return r.containsPoint(p); });
}

}  // namespace nv::autoplay
