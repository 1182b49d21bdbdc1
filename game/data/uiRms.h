// Reads and writes the save record "nightvane_rms" of the data store: every saved value,
// field after field, in the record's fixed order. Game thread only.
#pragma once

class uiRms {
public:
    static constexpr const char* kRecordName = "nightvane_rms";

    // Loads the record into the data store. A missing file leaves the defaults; a damaged
    // one gives what it holds, repaired to a playable state, and one log line.
    static void readRMS();
    // Writes the whole record from the current values. A failed write keeps the previous
    // record and logs why; the values in memory are unchanged.
    static void writeRMS();
};
