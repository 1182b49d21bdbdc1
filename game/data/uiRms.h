// Reads and writes the save record "nightvane_rms" of the data store: every saved value,
// field after field, in the record's fixed order. Game thread only.
#pragma once

class uiRms {
public:
    static constexpr const char* kRecordName = "nightvane_rms";

    // Loads the record into the data store and starts the session's hold on the data
    // folder, once the writes handed to the writer are on disk. A missing or empty file is a first
    // launch (an empty one is kept aside under another name); a damaged one gives what it holds,
    // repaired to a playable state, and one log line. Saving is off for the session, with one line
    // saying why, when a record exists but cannot be read (no permission, a link, not a regular
    // file), so that it is never replaced, and when another copy of the game holds the folder.
    static void readRMS();
    // Writes the whole record from the current values: the bytes go to the engine's
    // writer, which puts them on disk off the game thread (in a stepped run, before this
    // returns). A failed write keeps the previous record and logs why (once while the
    // reason stays the same), at the start of the next frame; the values in memory are
    // unchanged and stay pending, so the next save, or savePending(), writes them. Does
    // nothing while saving is off.
    static void writeRMS();
    // Waits (a few seconds at most) for the writes handed to the writer, then writes the
    // record if a save has failed since the last one that worked, and waits for that too:
    // going to the background and leaving the game call it. True when nothing is left
    // pending; false too when the wait ran out, with one line saying so.
    static bool savePending();

    // False while saving is off for the session.
    static bool isSaving();
    // True while what the player has done is on disk, or can be put there by the next save:
    // saving is on and no save has failed since the last one that worked.
    static bool isProgressSafe();
};
