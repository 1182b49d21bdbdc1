// The rate dialog: the player picks one to five stars, then the send button opens the
// rating page for four or five stars and a mail to support for one to three. Added as a
// child of the settings panel or of the win panel. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"

namespace nv {
class Button;
}

class LayerRateSecond : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_RateUs.csb";
    static constexpr const char* kPointerFile = "Node_Click.csb";
    static constexpr int kButtonCount = 8;
    enum ButtonIndex { kClose = 0, kFirstStar = 1, kLastStar = 5, kSend = 6, kLater = 7 };

    static LayerRateSecond* create();
    bool init() override;

    // Modal without a ripple.
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    // Press feedback on touch-down, the action on release.
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;

    std::vector<nv::RefPtr<nv::Button>> buttons;  // 0..7 in index order
    std::vector<nv::Vec2> buttonPositions;
    int starIndex = 0;  // chosen stars - 1
    nv::Node* title = nullptr;
    nv::Node* thankGroup = nullptr;  // holds buttons 6 and 7
    nv::Node* pointer = nullptr;

private:
    void chooseStars(int stars);
    void send();
    void close();
};
