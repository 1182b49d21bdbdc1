// What of the map the level's own screen furniture hides: the HUD's solid pieces and the
// banners now shown, as screen rectangles. Players and tests ask it where a guard may be
// out of sight under the HUD rather than keeping their own copy of the layout.
#include <algorithm>

#include "level/LayerKiller.h"
#include "level/actors/ObjEffectExp.h"

namespace {
// The HUD pieces that hide what lies under them. The top bar's shade between them is
// see-through, so the map shows there.
constexpr const char* kHudCovers[] = {"Sprite_pill_lv", "Sprite_pill_kill", "Sprite_life_track",
                                      "Sprite_min_frame", "Sprite_alarm"};

bool isBanner(int effect) {
    return effect == 9 || effect == 10 || effect == 11;
}

bool drawnNow(const nv::Node* node) {
    return node->isVisibleInTree() && node->getDisplayedOpacity() > 0;
}

nv::Rect screenRect(const nv::Node* node) {
    const nv::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect(nv::Rect(0, 0, size.width, size.height));
}

nv::Rect unite(const nv::Rect& a, const nv::Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return nv::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The bounds of every picture of a banner that is drawn now (a fading banner stops hiding
// the map only once it is gone).
void addDrawnBounds(const nv::Node* node, bool& any, nv::Rect& box) {
    for (const nv::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const nv::Size& size = child->getContentSize();
        if (size.width > 0 && size.height > 0 && child->getDisplayedOpacity() > 0) {
            box = any ? unite(box, screenRect(child)) : screenRect(child);
            any = true;
        }
        addDrawnBounds(child, any, box);
    }
}
}  // namespace

std::vector<nv::Rect> LayerKiller::coveredRects() const {
    std::vector<nv::Rect> rects;
    if (hudRoot)
        for (const char* name : kHudCovers)
            if (const nv::Node* piece = hudRoot->findDescendantByName(name);
                piece && drawnNow(piece))
                rects.push_back(screenRect(piece));
    for (const nv::Node* child : getChildren()) {
        auto* effect = dynamic_cast<const ObjEffectExp*>(child);
        if (!effect || !isBanner(effect->effectType) || !effect->isVisible()) continue;
        bool any = false;
        nv::Rect box;
        addDrawnBounds(effect, any, box);
        if (any) rects.push_back(box);
    }
    return rects;
}
