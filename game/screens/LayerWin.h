// The win panel: the level number and the diamonds earned, a continue button that banks
// the diamonds, saves and starts the next level, and a button that triples the diamonds
// for a rewarded video (id 3). The level scene adds it at z-order 999. Game thread only.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"

namespace nv {
class Button;
class TextAtlas;
class Timeline;
}  // namespace nv

class LayerWin : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_Win.csb";
    static constexpr int kVideoId = 3;
    static constexpr int kLastMapID = 499;
    enum ButtonIndex { kContinue = 0, kTriple = 1 };

    static LayerWin* create(int amount);
    virtual bool initWithAmount(int amount);

    // Modal, without a touch effect.
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;
    // The mailbox poll for the tripling video.
    void update(float dt) override;

    // "animation0" has ended: the panel settles into "animation1", looping.
    void NextAniAction();
    void updateShowScore();
    // The tripling video was granted.
    void btGetZuanX3();

    std::vector<nv::RefPtr<nv::Button>> buttons;
    std::vector<nv::Vec2> buttonPositions;
    nv::RefPtr<nv::Timeline> timeline;
    nv::TextAtlas* levelLabel = nullptr;
    nv::TextAtlas* zuanLabel = nullptr;
    int amount = 0;
    nv::Button* continueButton = nullptr;
    nv::Button* tripleButton = nullptr;

private:
    void continueToNextLevel();
    void showRatePrompt();
    bool leaving_ = false;         // the next level is on its way: further presses do nothing
    RewardRequest videoRequests_;  // the video this panel asked for, until answered
};
