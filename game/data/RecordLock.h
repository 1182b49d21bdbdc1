// One writer per data folder: an advisory lock on "<record>.lock" beside the save record,
// held from the first read of the record for the rest of the session. A second copy of the
// game on the same folder finds it taken and plays without saving, so two processes never
// replace each other's record. Game thread only.
#pragma once

#include <string>

class RecordLock {
public:
    enum class State {
        Held,         // this process (or the parent it was forked from) holds the lock
        Busy,         // another process holds it
        Unavailable,  // the lock file cannot be made (a read-only or missing folder)
    };

    // Takes the lock of the record at `recordPath`, keeping one already held for it. The
    // lock of another record is given up first. `why` tells what made it Unavailable.
    static State acquire(const std::string& recordPath, std::string* why = nullptr);
    // Gives up this process's hold on the lock (closing the file, never unlocking it, so a
    // parent that shares the lock keeps it).
    static void release();
    static bool isHeldFor(const std::string& recordPath);

    static std::string lockPath(const std::string& recordPath);
};
