// The seven-day login reward: on the first home-screen build of a day without a claim, a
// panel offers the next day of the cycle (a missed day starts it again at day 1). A claim
// pays diamonds, on days 2 and 7 a role while it is still locked, and can be doubled by
// reward video 9. The claim is saved before the reward is credited. Game thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"
#include "screens/ZuanFlights.h"

namespace nv {
class Button;
class Timeline;
}  // namespace nv

class LayerLogin : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_7Days.csb";
    static constexpr const char* kCurEffectFile = "res/ui7Days/Node_7Days_eff_cur.csb";
    static constexpr const char* kOpenEffectFile = "res/ui7Days/Node_7Days_eff_lingqu.csb";
    static constexpr const char* kParticleFile = "res/ui7Days/linquwancheng.plist";
    static constexpr int kVideoNumber = 9;
    static constexpr int kDays = 7;
    // Plain-claim diamonds by day 1..7 (index 0 unused).
    static constexpr int kDayZuans[kDays + 1] = {0, 50, 100, 200, 500, 1000, 3000, 5000};

    // Today is later than the last claim: the home screen offers the panel.
    static bool isDue();
    // Shows the panel on `parent` when today is later than the last claim; true if shown.
    static bool checkIs7DaysAndShow(nv::Node* parent);
    static void ShowLayerLogin(nv::Node* parent);
    // The day to offer today; a missed day clears uiData::loginDays (in memory).
    static int getNextLoginDayId();
    // Makes the role current, unlocks it and saves.
    static void UnlockRandRole(int role);

    static LayerLogin* create(int day);
    bool initWithDay(int day);
    void update(float dt) override;
    // A claim not yet paid (closed during its animation) and diamonds still flying in are
    // credited when the panel goes.
    void onExit() override;

    void menuCloseCallback(nv::Ref* sender, TouchEventType type) override;
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;

    void ShowVideoX2();
    void StartActtionLingqu();
    void FramePartice(const std::string& eventName);
    void EndOfOpenAni();
    void awardGoods();
    void addZuanAct(int amount, const nv::Vec2& position);

    std::vector<nv::RefPtr<nv::Button>> dayButtons;
    std::vector<nv::Vec2> dayButtonPos;
    int offeredDay = 1;
    nv::Node* openEffect = nullptr;
    nv::RefPtr<nv::Timeline> openTimeline;
    nv::Node* curEffect = nullptr;
    nv::RefPtr<nv::Timeline> curTimeline;
    bool doubled = false;
    // Set when a claim starts: the panel claims once, so a late video result is ignored.
    bool claimStarted = false;
    RewardRequest videoRequests;  // the doubling video, while asked for
    // Set when the claim's reward has been granted.
    bool awarded = false;
    // The fly-ins not yet ended, with their diamonds.
    ZuanFlights flyingZuans;

public:
    LayerLogin() = default;

private:
    nv::Button* button(const char* name) const;
    // Day button `d` (1..7): bound, dimmed once claimed, showing its role while the role is
    // still to be won, and the claim effects over the offered day. False when it is missing.
    bool setUpDay(int d, nv::Node* getNode);
    static void dimAndDisable(nv::Button* button);
    // Unlocks the offered day's role where the schedule says so; the day's diamonds,
    // doubled when asked.
    int grantDay();
};
