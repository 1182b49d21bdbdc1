// What follows a won or lost level on the level scene. A win waits 2.0 s, may offer the
// pre-win gift, then settles the daily tasks and opens the win panel, which starts the next
// level. A loss may offer one revive per level; otherwise it reports the failure and goes
// home, through the ad cover when an interstitial is due. Game thread only.
#include <algorithm>
#include <string>

#include "data/uiData.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "host/HostBridge.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectZuan.h"
#include "screens/LayerAdLoading.h"
#include "screens/LayerContinueLive.h"
#include "screens/LayerWin.h"
#include "screens/LayerWinPreGift.h"
#include "sound/MusicHelper.h"
#include "util/Tools.h"

namespace {
constexpr float kWinDelay = 2.0f;
constexpr float kFailReportDelay = 0.1f;
constexpr int kWinPerGuard = 30;
constexpr int kGiftChance = 30;      // Tools::isHappened(30): 31 %
constexpr int kFullAdInterval = 30;  // seconds between interstitials
constexpr int kPanelZ = 999;
constexpr int kAdCoverZ = 9999;

// The map of the level the win panel goes on to; the reward maps share one tile set, so
// the first stands for whichever of them is drawn.
std::string nextLevelMap() {
    const int next = std::min(uiData::curMapID + 1, LayerWin::kLastMapID);
    return (next + 1) % 10 == 0 ? "map/map_reward_1.tmx" : formatName("map/map_%d.tmx", next + 1);
}
}  // namespace

void LayerKiller::DelayGameWinLogic() {
    // The panels' pictures and the next level's tiles go up to the GPU during the wait.
    nv::Director::getInstance()->preload(
        {LayerWinPreGift::kSceneFile, LayerWin::kSceneFile, nextLevelMap()});
    // No interstitial comes before the win panel.
    runAction(nv::Sequence::create({nv::DelayTime::create(kWinDelay),
                                    nv::CallFunc::create([this] { SelectGameWinLogic(); })}));
}

void LayerKiller::SelectGameWinLogic() {
    if (Tools::isHappened(kGiftChance)) {
        // The gift panel sets the bonus and calls GameWinLogic when it is done.
        if (LayerWinPreGift* gift = LayerWinPreGift::create()) {
            addChild(gift, kPanelZ);
            return;
        }
    }
    GameWinLogic(false);
}

void LayerKiller::GameWinLogic(bool) {
    Pylon::trackEvent("level_all_over_today");
    winAmount = enemyTotal * kWinPerGuard;
    if (!uiData::isRewardMode) {
        for (int t = 5; t <= 8; ++t) uiData::alterTaksCount(t, 1);
        for (int t = 9; t <= 13; ++t) uiData::alterTaksCount(t, winAmount);
        if (hero && hero->checkLifeIsMax()) {
            uiData::alterTaksCount(14, winAmount);
            uiData::alterTaksCount(15, winAmount);
        }
    }
    // The diamonds dropped during play are only a picture: the panel credits this amount.
    if (LayerWin* panel = LayerWin::create(winAmount + giftBonus)) addChild(panel, kPanelZ);
}

void LayerKiller::DelayGameFailLogic() {
    if (reviveOffered || killCount == 0)
        ShowLayerFail();
    else
        ShowLayerContinue();
}

void LayerKiller::ShowLayerContinue() {
    if (Pylon::hasRewardAd()) {
        if (LayerContinueLive* offer = LayerContinueLive::create()) {
            reviveOffered = true;
            addChild(offer, kPanelZ);
            return;
        }
    }
    ShowLayerFail();
}

void LayerKiller::ShowLayerFail() {
    Pylon::trackEvent("Level_failed", "Level_" + std::to_string(uiData::curMapID + 1));
    MusicHelper::shared()->playEffect("soundkiller/fail.mp3", false);
    uiData::levelFailCount += 1;
    runAction(nv::Sequence::create({nv::DelayTime::create(kFailReportDelay),
                                    nv::CallFunc::create([this] { ShowFullAdPreFail(); })}));
}

void LayerKiller::ShowFullAdPreFail() {
    if (uiData::timeFullAdInterval.load() >= kFullAdInterval) {
        if (LayerAdLoading* cover = LayerAdLoading::create()) {
            uiData::timeFullAdInterval.store(0);
            addChild(cover, kAdCoverZ);
            cover->setEndAniCallFunc([this] { gotoSceneMain(); });
            return;
        }
    }
    gotoSceneMain();
}

void LayerKiller::gotoSceneMain() {
    nv::Director::getInstance()->replaceScene(homeSceneFactory());  // the home screen
}

void LayerKiller::finishWinWithGift(int bonus) {
    if (bonus > 0) giftBonus = bonus;
    GameWinLogic(true);
}

void LayerKiller::ContinueLiveSuccess() {
    lost = false;
    if (hero) hero->ReviveLife();
    // The diamonds dropped at the death were held back; now the hero collects them.
    for (size_t i = diamonds.size(); i-- > 0;) diamonds[i]->holdFlag = false;
}

void LayerKiller::ContinueLiveFail() {
    ShowLayerFail();
}
