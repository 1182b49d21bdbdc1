// The data store's statics, their fresh-game values and the small operations on them.
// The save record is read by uiRms on the first getInstance() call.
#include "data/uiData.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/uiRms.h"

int uiData::curZuan;
int uiData::curCoin;
int uiData::curMapID;
bool uiData::isRewardMode;
int uiData::levelFailCount = 0;
int uiData::teachIndex;
int uiData::curTiledWidth;
int uiData::curTiledHight;
int uiData::curTiledRowMax;
int uiData::curTiledColMax;
int uiData::curMapWidth;
int uiData::curMapHight;
int uiData::mobile_Screen_Width;
int uiData::mobile_Screen_Height;
bool uiData::mobile_NeedUpUI;
int uiData::mobileOffY;
int uiData::curPlayerID;
int uiData::rolesLockInfo[kRoleCount];
int uiData::rolesWatchCount[kWatchRoleSlots];
int uiData::indexUnlockRand;
int uiData::indexWatchAD;
int uiData::taskBox[kBoxCount];
int uiData::curTaskCount[kTaskCount];
int uiData::taskMarkType[kTaskCount];
int uiData::firstAllDays;
int uiData::lastAllDays;
int uiData::winCountCurDay;
int uiData::loginDays;
int uiData::last7AllDays;
bool uiData::isVabrate;
bool uiData::firstRate;
std::atomic<int32_t> uiData::RewardVideID{-1};
std::atomic<bool> uiData::RewardResult{false};
std::atomic<int32_t> uiData::timeBackGround{0};
std::atomic<int32_t> uiData::timeFullAdInterval{0};
int uiData::highScore;
int uiData::highScoreModes[5];
int uiData::scoreTop[31];
int uiData::ThemeID;
int uiData::curModeID;
int uiData::VersionWood;
int uiData::showTopPromptCount;
int uiData::onLineReceivedCount;
bool uiData::isFirtFreeAwardGo;
bool uiData::isFirtFreeAwardReset;
bool uiData::ishasCommitPlayerName;
std::string uiData::PlayerName;

namespace {

// The statics above are zero until this runs; it is the one place that holds the
// fresh-game values, and it runs before main, so the defaults stand even for code that
// reads a member before the first getInstance().
const bool gDefaultsApplied = (uiData::resetToDefaults(), true);

bool validTask(int task) {
    return task >= 0 && task < uiData::kTaskCount;
}
bool validBox(int box) {
    return box >= 0 && box < uiData::kBoxCount;
}

// s = value + n, refused (false) when below zero or beyond the 32-bit range.
bool addChecked(int& value, int n) {
    const long long sum = static_cast<long long>(value) + n;
    if (sum < 0 || sum > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int>(sum);
    return true;
}

}  // namespace

// The values the save record does not hold: the level's map and screen geometry, the
// timers and the reward hand-off.
void uiData::resetSessionValues() {
    isRewardMode = false;
    curTiledWidth = 80;
    curTiledHight = 80;
    curTiledRowMax = 13;
    curTiledColMax = 30;
    curMapWidth = 720;
    curMapHight = 1280;

    mobile_Screen_Width = 720;
    mobile_Screen_Height = 1280;
    mobile_NeedUpUI = false;
    mobileOffY = 0;

    timeBackGround.store(0);
    timeFullAdInterval.store(0);
    RewardResult.store(false);
    RewardVideID.store(-1);
}

void uiData::resetToDefaults() {
    resetSessionValues();
    curZuan = 100;
    curCoin = 1000;
    curMapID = 0;
    teachIndex = 0;

    curPlayerID = 0;
    std::memset(rolesLockInfo, 0, sizeof rolesLockInfo);
    rolesLockInfo[0] = 1;
    rolesLockInfo[10] = 1;
    std::memset(rolesWatchCount, 0, sizeof rolesWatchCount);
    indexUnlockRand = 1;
    indexWatchAD = 0;

    taskBox[0] = 0;
    taskBox[1] = 5;
    taskBox[2] = kFreeVideoTask;
    std::memset(curTaskCount, 0, sizeof curTaskCount);
    std::memset(taskMarkType, 0, sizeof taskMarkType);
    taskMarkType[kFreeVideoTask] = 1;

    firstAllDays = 0;
    lastAllDays = 0;
    winCountCurDay = 0;
    loginDays = 0;
    last7AllDays = 0;

    isVabrate = true;
    firstRate = false;

    highScore = 0;
    std::memset(highScoreModes, 0, sizeof highScoreModes);
    std::memset(scoreTop, 0, sizeof scoreTop);
    ThemeID = 0;
    curModeID = 1;
    VersionWood = 0;
    showTopPromptCount = 0;
    onLineReceivedCount = 0;
    isFirtFreeAwardGo = false;
    isFirtFreeAwardReset = false;
    ishasCommitPlayerName = false;
    PlayerName.clear();
}

uiData* uiData::getInstance() {
    // Made once, on the first call (the logo screen's); the object holds no state, so its
    // end at process exit changes nothing.
    static uiData* instance = [] {
        (void)gDefaultsApplied;
        static uiData store;
        uiRms::readRMS();
        return &store;
    }();
    return instance;
}

int uiData::getZuans() {
    return curZuan;
}
bool uiData::addZuans(int n) {
    return addChecked(curZuan, n);
}
int uiData::getCoins() {
    return curCoin;
}
bool uiData::addCoins(int n) {
    return addChecked(curCoin, n);
}

bool uiData::checkRoleIsLock(int role) {
    if (role < 0 || role >= kRoleCount) return true;
    return rolesLockInfo[role] == 0;
}

void uiData::UnlockRole(int role) {
    if (role < 0 || role >= kRoleCount) return;
    if (rolesLockInfo[role] == 0) rolesLockInfo[role] = 1;
}

int uiData::getTaskID(int box) {
    return validBox(box) ? taskBox[box] : 0;
}

void uiData::setTaskID(int box, int task) {
    if (validBox(box)) taskBox[box] = task;
}

int uiData::getTaskMarkType(int box) {
    const int task = getTaskID(box);
    return validTask(task) ? taskMarkType[task] : 0;
}

int uiData::getTaskMaxCount(int task) {
    return validTask(task) ? taskData[task].needed : 0;
}
int uiData::getTaskCurCount(int task) {
    return validTask(task) ? curTaskCount[task] : 0;
}
int uiData::getTaskAward(int task) {
    return validTask(task) ? taskData[task].award : 0;
}

bool uiData::alterTaksCount(int task, int delta) {
    if (!validTask(task)) return false;
    const int needed = taskData[task].needed;
    // Summed wide: a win amount added to a large damaged count must not overflow.
    const long long count = static_cast<long long>(curTaskCount[task]) + delta;
    if (count < needed) {
        curTaskCount[task] =
            static_cast<int>(std::max<long long>(count, std::numeric_limits<int32_t>::min()));
        return false;
    }
    curTaskCount[task] = needed;
    if (taskMarkType[task] == 0) taskMarkType[task] = 1;
    return true;
}

bool uiData::checkIdIn(int* list, int n, int id) {
    if (list == nullptr) return false;
    for (int i = 0; i < n; ++i) {
        if (list[i] == id) return true;
    }
    return false;
}

int uiData::nextTableIndex(int index) {
    return index + 1 < kTableSize ? index + 1 : kTableSize - 1;
}
