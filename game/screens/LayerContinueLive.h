// The revive offer: shown when the hero is caught and a rewarded video is available. A
// countdown runs (one pass of the scene file's timeline, with a ticking sound); watching
// the video (id 1) revives the hero, giving up or running out of time ends the level.
// The level scene adds it at z-order 999, at most once per level. Game thread only.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"

namespace nv {
class Button;
class Timeline;
}  // namespace nv

class LayerContinueLive : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_ContinueLive.csb";
    static constexpr int kVideoId = 1;
    enum ButtonIndex { kGiveUp = 0, kRevive = 1 };

    static LayerContinueLive* create();
    bool init() override;

    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;
    // The mailbox poll for the revive video.
    void update(float dt) override;

    // The countdown has run out: the level is lost.
    void EndOfTimeAni();

    std::vector<nv::RefPtr<nv::Button>> buttons;
    std::vector<nv::Vec2> buttonPositions;
    nv::RefPtr<nv::Timeline> timeline;
    int countdownSoundId = -1;

private:
    void stopCountdownSound();
    // Hands the outcome to the level (revived or lost) and leaves; only the first counts.
    void finish(bool revived);
    bool finished_ = false;
    RewardRequest videoRequests_;  // the video this panel asked for, until answered
};
