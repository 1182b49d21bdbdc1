// The pre-win gift panel: shown before the win panel on some wins, it offers 500 extra
// diamonds for a rewarded video (id 2). Refusing opens the win panel at once; a granted
// video bursts the box open and then opens the win panel with the bonus. There is no
// countdown. The level scene adds it at z-order 999. Game thread only.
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

class LayerWinPreGift : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_WinPreGift.csb";
    static constexpr int kVideoId = 2;
    static constexpr int kGiftBonus = 500;
    enum ButtonIndex { kRefuse = 0, kGift = 1 };

    static LayerWinPreGift* create();
    bool init() override;

    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;
    // The mailbox poll for the gift video.
    void update(float dt) override;

    // The gift video was granted: the box opens ("animation1", once).
    void NextAniAction();
    // The box is open: the win panel follows with the bonus.
    void EndOfTimeAni();

    std::vector<nv::RefPtr<nv::Button>> buttons;
    std::vector<nv::Vec2> buttonPositions;
    nv::RefPtr<nv::Timeline> timeline;

private:
    // Opens the win panel on the level (with the bonus when given) and leaves.
    void moveOnToWin(bool withBonus);
    bool granted_ = false;         // the box is opening: the buttons are done
    RewardRequest videoRequests_;  // the video this panel asked for, until answered
};
