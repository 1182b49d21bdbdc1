// HomeLink: the interim home of the home screen's counters.
#include "screens/HomeLink.h"

#include "data/uiData.h"
#include "host/HostBridge.h"
#include "level/LayerKiller.h"

nv::Scene* HomeLink::createHomeScene() {
    return LayerKiller::homeSceneFactory();
}

int& HomeLink::RewardZuan() {
    static int waiting = 0;
    return waiting;
}

int& HomeLink::failCount() {
    static int failures = 0;
    return failures;
}

void installRewardMailbox() {
    // Runs on the host's thread: three single stores, the number last, so a reader that
    // sees the number also sees its result.
    VexoSDK::rewardAdCallback_ = [](bool watched, int number) {
        uiData::timeBackGround.store(0);
        uiData::RewardResult.store(watched);
        uiData::RewardVideID.store(number);
    };
}
