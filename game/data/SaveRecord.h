// The save record as a plain value: every saved field in file order, the byte codec
// (little-endian 32-bit ints, one-byte flags, a length-prefixed UTF-8 name at the end),
// the repairs applied to damaged records, and the copies to and from the data store.
// uiRms uses it for the game's record; nightvane-tool uses it for save-dump/save-write.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct SaveRecord {
    // Size of a record with an empty name, and where the name's length sits.
    static constexpr long kEmptyNameSize = 1287;
    static constexpr long kNameLengthOffset = 1283;

    // A value-initialised record is all zeros, false and an empty name: exactly what a
    // field beyond the end of a short file reads as.
    int teachIndex = 0;
    bool firstRate = false;
    bool m_bPlayMusic = false;
    bool m_bPlayEffect = false;
    bool isVabrate = false;
    int curPlayerID = 0;
    int curMapID = 0;
    int highScore = 0;
    int curCoin = 0;
    int curZuan = 0;
    int loginDays = 0;
    int firstAllDays = 0;
    bool isFirtFreeAwardGo = false;
    bool isFirtFreeAwardReset = false;
    int onLineReceivedCount = 0;
    int indexUnlockRand = 0;
    int indexWatchAD = 0;
    int rolesLockInfo[20] = {};
    int rolesWatchCount[6] = {};
    int taskBox[3] = {};
    int curTaskCount[17] = {};
    int taskMarkType[17] = {};
    int scoreTop[31] = {};
    int ThemeID = 0;
    int curModeID = 0;
    int highScoreModes[5] = {};
    int showTopPromptCount = 0;
    int winCountCurDay = 0;
    int lastAllDays = 0;
    int VersionWood = 0;
    int last7AllDays = 0;
    bool ishasCommitPlayerName = false;
    std::string PlayerName;

    // Visits every field in file order. The visitor provides
    //   integer(const char* name, int&), flag(const char* name, bool&),
    //   integers(const char* name, int* values, int count), reserved(int words),
    //   text(const char* name, std::string&)
    // (with const references when the record is const). The order here is the file layout.
    template <class Record, class Visitor>
    static void visitFields(Record& r, Visitor& v) {
        v.integer("teachIndex", r.teachIndex);
        v.flag("firstRate", r.firstRate);
        v.flag("m_bPlayMusic", r.m_bPlayMusic);
        v.flag("m_bPlayEffect", r.m_bPlayEffect);
        v.flag("isVabrate", r.isVabrate);
        v.integer("curPlayerID", r.curPlayerID);
        v.integer("curMapID", r.curMapID);
        v.integer("highScore", r.highScore);
        v.integer("curCoin", r.curCoin);
        v.integer("curZuan", r.curZuan);
        v.integer("loginDays", r.loginDays);
        v.integer("firstAllDays", r.firstAllDays);
        v.flag("isFirtFreeAwardGo", r.isFirtFreeAwardGo);
        v.flag("isFirtFreeAwardReset", r.isFirtFreeAwardReset);
        v.integer("onLineReceivedCount", r.onLineReceivedCount);
        v.integer("indexUnlockRand", r.indexUnlockRand);
        v.integer("indexWatchAD", r.indexWatchAD);
        v.integers("rolesLockInfo", r.rolesLockInfo, 20);
        v.integers("rolesWatchCount", r.rolesWatchCount, 6);
        v.integers("taskBox", r.taskBox, 3);
        v.integers("curTaskCount", r.curTaskCount, 17);
        v.integers("taskMarkType", r.taskMarkType, 17);
        v.integers("scoreTop", r.scoreTop, 31);
        v.integer("ThemeID", r.ThemeID);
        v.integer("curModeID", r.curModeID);
        v.integers("highScoreModes", r.highScoreModes, 5);
        v.reserved(3);
        v.integer("showTopPromptCount", r.showTopPromptCount);
        v.integer("winCountCurDay", r.winCountCurDay);
        v.integer("lastAllDays", r.lastAllDays);
        v.integer("VersionWood", r.VersionWood);
        v.integer("last7AllDays", r.last7AllDays);
        v.reserved(199);
        v.flag("ishasCommitPlayerName", r.ishasCommitPlayerName);
        v.text("PlayerName", r.PlayerName);
    }

    // Reads a record from an open file. Fields beyond the end read as zero; a damaged name
    // length gives the bytes present. Each fault found is appended to `faults` (when given).
    static SaveRecord read(FILE* file, std::vector<std::string>* faults = nullptr);
    // Writes the whole record; false when any byte could not be written, or, writing
    // nothing, for a name too long to store.
    bool write(FILE* file) const;
    // The record's bytes, as write() puts them in a file; empty for a name too long to
    // store.
    std::string encode() const;

    // Brings states that only a damaged or foreign record can hold to the nearest valid
    // state. Returns one description per repair made (empty for a sound record).
    std::vector<std::string> repair();

    // Copies between the record and the data store (and the sound manager's switches).
    static SaveRecord fromStore();
    void toStore() const;

private:
    // The parts of repair(), each appending its descriptions to `done`: the owned and
    // selected roles; the counters and indexes; the task boxes, counts and marks.
    void repairRoles(std::vector<std::string>& done);
    void repairCounters(std::vector<std::string>& done);
    void repairTasks(std::vector<std::string>& done);
};
