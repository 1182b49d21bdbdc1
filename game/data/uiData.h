// The game's state between screens: diamonds, level, roles, daily tasks, day counters,
// settings, the built-in price and reward tables, and the reward-video mailbox. Everything
// is a static member; uiData::getInstance() applies nothing new after the first call, which
// loads the save record (uiRms) over the defaults.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// One daily task: how many of its counted things are needed, and what it pays.
struct TaskRow {
    int needed;
    int award;
};

class uiData {
public:
    static constexpr int kRoleCount = 20;
    static constexpr int kTaskCount = 17;
    static constexpr int kBoxCount = 3;
    static constexpr int kWatchRoleSlots = 6;
    static constexpr int kTableSize = 20;  // UnlockRandZuan, ZuanWatchAdData
    static constexpr int kLevelCount = 500;
    static constexpr int kFreeVideoTask = 16;  // born done; the free-diamonds box

    // The first call loads the save record over the defaults; later calls only return the
    // same object, which is never destroyed.
    static uiData* getInstance();

    // Puts every member back to its fresh-game value. The store starts this way; tools and
    // tests use it to begin from a clean slate.
    static void resetToDefaults();

    // Currency. A sum below zero or beyond the 32-bit range is refused: nothing changes and
    // the result is false (spending is addZuans(-price)).
    static int getZuans();
    static bool addZuans(int n);
    static int getCoins();
    static bool addCoins(int n);

    // Roles. A role number outside 0..19 counts as locked and cannot be unlocked.
    static bool checkRoleIsLock(int role);
    static void UnlockRole(int role);

    // Task boxes and tasks. Out-of-range numbers read as 0 and are not written.
    static int getTaskID(int box);
    static void setTaskID(int box, int task);
    static int getTaskMarkType(int box);  // by box, not by task
    static int getTaskMaxCount(int task);
    static int getTaskCurCount(int task);
    static int getTaskAward(int task);
    // Adds delta to a task's count; at or past the needed count the count stays exactly at
    // the needed value, the task is marked done and the result is true.
    static bool alterTaksCount(int task, int delta);
    static bool checkIdIn(int* list, int n, int id);

    // The table indices (indexUnlockRand, indexWatchAD) advance by one and stop at 19.
    static int nextTableIndex(int index);

    // Currency
    static int curZuan;
    static int curCoin;

    // Level progress and the geometry of the loaded level map
    static int curMapID;
    static bool isRewardMode;
    static int teachIndex;
    static int curTiledWidth, curTiledHight;
    static int curTiledRowMax, curTiledColMax;
    static int curMapWidth, curMapHight;
    // Levels failed since the roles screen was last offered: the level counts them, the home
    // screen reads them (as LayerMainUI::failCount). Not saved.
    static int levelFailCount;

    // Screen layout, set once at launch
    static int mobile_Screen_Width, mobile_Screen_Height;
    static bool mobile_NeedUpUI;
    static int mobileOffY;

    // Roles
    static int curPlayerID;
    static int rolesLockInfo[kRoleCount];
    static int rolesWatchCount[kWatchRoleSlots];
    static constexpr int rolesWatchCountMax[kWatchRoleSlots] = {1, 2, 3, 4, 5, 6};
    // Per role: speed percentage, then life.
    static constexpr int rolesData[kRoleCount][2] = {
        {100, 100}, {100, 110}, {110, 100}, {100, 120}, {120, 100}, {100, 130}, {130, 100},
        {100, 140}, {140, 100}, {100, 150}, {150, 100}, {130, 130}, {140, 140}, {145, 145},
        {150, 150}, {150, 100}, {100, 125}, {125, 100}, {100, 125}, {125, 100}};
    static int indexUnlockRand;
    static constexpr int UnlockRandZuan[kTableSize] = {
        0,     1000,  2000,  5000,  10000, 15000, 20000, 25000, 30000, 40000,
        50000, 50000, 50000, 50000, 50000, 60000, 60000, 60000, 60000, 60000};
    static int indexWatchAD;
    static constexpr int ZuanWatchAdData[kTableSize] = {500,  750,  1000, 1500, 2000, 2500, 3000,
                                                        3500, 4000, 5000, 5000, 5000, 5000, 5000,
                                                        5000, 6000, 6000, 6000, 6000, 6000};

    // Daily tasks: 0..4 kills, 5..8 wins, 9..13 win amounts, 14..15 full-life win amounts,
    // 16 the free-diamonds video.
    static constexpr TaskRow taskData[kTaskCount] = {
        {10, 50},  {20, 100}, {30, 150}, {40, 200}, {50, 250}, {1, 50},
        {2, 100},  {3, 150},  {4, 200},  {40, 20},  {60, 30},  {80, 40},
        {100, 50}, {120, 60}, {1, 200},  {1, 200},  {1, 200}};
    static int taskBox[kBoxCount];
    static int curTaskCount[kTaskCount];
    static int taskMarkType[kTaskCount];

    // Day counters (day numbers from the calendar)
    static int firstAllDays;
    static int lastAllDays;
    static int winCountCurDay;
    static int loginDays;
    static int last7AllDays;

    // Settings
    static bool isVabrate;
    static bool firstRate;

    // Reward-video mailbox. Written by the host thread (timeBackGround = 0, then
    // RewardResult, then RewardVideID, in that order); read and emptied by the game thread,
    // which tests RewardVideID first. Sequentially consistent stores keep that order visible.
    static std::atomic<int32_t> RewardVideID;  // -1 = empty
    static std::atomic<bool> RewardResult;
    // Incremented once a second by the timer thread; reset by the game thread (background,
    // foreground, interstitials) and by the host thread (a reward result arriving).
    static std::atomic<int32_t> timeBackGround;
    // Incremented once a second by the timer thread; read and reset by the game thread.
    static std::atomic<int32_t> timeFullAdInterval;

    // Values carried unchanged through the save record
    static int highScore;
    static int highScoreModes[5];
    static int scoreTop[31];
    static int ThemeID;
    static int curModeID;
    static int VersionWood;
    static int showTopPromptCount;
    static int onLineReceivedCount;
    static bool isFirtFreeAwardGo;
    static bool isFirtFreeAwardReset;
    static bool ishasCommitPlayerName;
    static std::string PlayerName;

private:
    uiData() = default;
    static void resetSessionValues();  // the values the save record does not hold
};
