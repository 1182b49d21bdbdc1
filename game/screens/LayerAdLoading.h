// The ad cover: a short full-screen animation put up before every interstitial. It asks
// the host to load the interstitial when built, to show it when its animation first ends,
// then runs its end callback once and removes itself. It takes every touch while up, so
// nothing below can be pressed. Callers add it at z-order 9999, then set the callback.
// Game thread only.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "screens/LayerBase.h"

namespace nv {
class Timeline;
}

class LayerAdLoading : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_AD_Loading.csb";
    // The full-screen dark cover under the spinner.
    static constexpr const char* kCoverNode = "Panel_cover";
    static constexpr const char* kPlacement = "passlevel";
    // Seconds between asking for the interstitial and handing back.
    static constexpr float kHandBackDelay = 0.2f;

    static LayerAdLoading* create();
    bool init() override;

    // Takes the touch and does nothing: no ripple, nothing below reacts.
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;

    // Keeps a copy of the callback, replacing any earlier one; may be empty.
    void setEndAniCallFunc(std::function<void()> callback);

    // The first end of the animation: the interstitial is asked for, and the cover hands
    // back a moment later.
    void EndOffAni();
    // The end callback (once), then the cover leaves its parent.
    void RemoveAdLoading();

    // The cover's looping timeline; nullptr when the scene file could not be read.
    nv::RefPtr<nv::Timeline> timeline;
    std::function<void()> endCallback;
};
