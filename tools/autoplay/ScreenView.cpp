// The screen at the current camera and what covers it (see ScreenView.h).
#include "ScreenView.h"

#include <algorithm>

#include "data/uiData.h"
#include "level/LayerKiller.h"
#include "screens/uiTools.h"

namespace nv::autoplay {

namespace {

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

// A node's content rectangle in design coordinates (axis-aligned bounds of its corners).
Rect worldRect(const Node* node) {
    const Size& s = node->getContentSize();
    Vec2 corners[4] = {node->convertToWorldSpace(Vec2(0, 0)),
                       node->convertToWorldSpace(Vec2(s.width, 0)),
                       node->convertToWorldSpace(Vec2(0, s.height)),
                       node->convertToWorldSpace(Vec2(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The HUD's top bar, life bar and mini-map frame, where the HUD file has them.
std::vector<Rect> hudRects(const LayerKiller* level) {
    std::vector<Rect> rects;
    if (!level->hudRoot) return rects;
    for (const char* name : {"Sprite_top", "Sprite_life_track", "Sprite_min_frame"})
        if (Node* n = uiTools::seekNodeByName(level->hudRoot, name)) rects.push_back(worldRect(n));
    if (level->minMapPanel) rects.push_back(worldRect(level->minMapPanel));
    return rects;
}

}  // namespace

ScreenView::ScreenView(const LayerKiller* level)
    : offset_(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY)),
      screen_(0, 0, kDesignWidth, kDesignHeight + float(uiData::mobileOffY)),
      covered_(hudRects(level)) {}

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
