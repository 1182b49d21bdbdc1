// The roles screen: two pages of role buttons (roles 0..9, and roles 10..14 with the video
// unlocks of roles 11..14), a random unlock paid with rising diamond prices, a button that
// pays diamonds for a reward video, and the role the hero plays with. Opened by the home
// screen at z-order 999; removes itself when closed. Game thread only.
#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"

namespace nv {
class Button;
class ScrollView;
class TextAtlas;
}  // namespace nv

class LayerBuyRoles : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_Roles.csb";
    static constexpr int kRandActionTag = 7878;
    static constexpr int kRandSteps = 20;
    static constexpr int kJumpTag = 777;
    static constexpr int kRoleButtonCount = 20;
    static constexpr int kVideoRoleCount = 4;  // roles 11..14
    // Seconds the screen must have been open before closing it may show an interstitial.
    static constexpr double kCloseAdAfter = 30.0;

    static LayerBuyRoles* create();
    bool init() override;
    // Every touch stops here; the screen's buttons take their own.
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    void update(float dt) override;

    // Button_0..Button_4.
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;
    // The role buttons and the video unlocks, by tag.
    void roleItemsCallback(nv::Ref* sender, TouchEventType type);
    // Role button `tag` (0..9 on the first page's list, 10.. on the second's): bound, with
    // its figure, hidden or with its video counter. False when it is missing.
    bool setUpRoleButton(int tag);

    void setPageShow(int page);
    void updateShowScore();
    // Refreshes the stands and hidden buttons, then saves the record.
    void modifyBtPic();
    void BtBuyRandRole();
    void updateRandIndex();
    void UnlockRandRoleLogicDelay();
    // One draw among the locked roles 2..8: each of 2..7 five times, role 8 once, so role 8
    // is the rare one. -1 (without a draw) when none is locked.
    static int drawUnlockRole();
    void BtSelectSoloLogic(int tag);
    void BtUnlockSoloLogic(int tag);
    void ShowADVideoBuyROLE(int index);
    void ShowADVideoBuyZuan();
    void RewardVideoLogic();
    void showFullAdPreAni();

    // True from the diamonds being spent until the drawn role is unlocked.
    bool isRandUnlockRunning() const { return randSpentPrice > 0; }

    std::array<nv::Button*, 5> mainButtons{};
    std::array<nv::Vec2, 5> mainButtonPos{};
    nv::Vec2 randButtonHome;
    nv::ScrollView* rolesView = nullptr;  // "ScrollView_roles"
    nv::ScrollView* soleView = nullptr;   // "ScrollView_sole"
    std::array<nv::Button*, kRoleButtonCount> roleButtons{};
    std::array<nv::TextAtlas*, kVideoRoleCount> adCountLabels{};
    int curPage = -1;
    int randIndex = -1;  // the role lit by the random-unlock animation
    int randSteps = 0;
    double timeOpen = 0;
    // The price paid for the running random unlock (0 when none runs).
    int randSpentPrice = 0;
    RewardRequest videoRequests;  // the diamond and role videos asked for, until answered

public:
    LayerBuyRoles() = default;

private:
    // The stand pictures; `save` is off for the animation's steps, which change nothing
    // worth keeping.
    void refreshRoleButtons(bool save);
    void selectRole(int role);
    void showNoVideoNotice();
};
