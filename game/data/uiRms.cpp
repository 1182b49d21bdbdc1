// The save record's load and store, over RecordStore (files), RecordLock (one writer per
// folder), SaveRecord (layout) and the engine's FileWriter, which writes the record off the
// game thread.
#include "data/uiRms.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/RecordLock.h"
#include "data/RecordStore.h"
#include "data/SaveRecord.h"
#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Off while a record that exists could not be read (replacing it would throw away the
// progress it holds) or while another copy of the game holds the folder: the session plays
// on in memory only. Game thread; atomic so that any thread may ask.
std::atomic<bool> gSaving{true};
// A save failed and none has worked since: the values in memory are ahead of the record.
// Game thread; atomic so that any thread may ask.
std::atomic<bool> gPending{false};
// The reason last logged for a failed save, so that a fault that lasts is said once.
std::string gLastFault;

void stopSaving(const std::string& path, const std::string& why) {
    gSaving.store(false);
    NVLOGE("file isNULL: %s: %s; the record is kept as it is and progress is not being saved",
           path.c_str(), why.c_str());
}

void stopSavingForAnotherCopy(const std::string& path) {
    gSaving.store(false);
    NVLOGE(
        "save record %s is in use by another copy of the game (%s is locked); this copy "
        "plays on and its progress is not being saved",
        path.c_str(), RecordLock::lockPath(path).c_str());
}

void saveFailed(const std::string& line) {
    gPending.store(true);
    if (line == gLastFault) return;
    gLastFault = line;
    NVLOGE("%s; the progress is kept and saved at the next chance", line.c_str());
}

void saveWorked(const std::string& path) {
    if (gPending.load())
        NVLOG("save record %s written: the progress kept while saving failed is on disk",
              path.c_str());
    gPending.store(false);
    gLastFault.clear();
}

// How long going to the background, leaving, or reading the record back waits for the
// writes handed to the writer: a phone gives a pausing app a few seconds at most.
constexpr double kFlushSeconds = 3.0;

// Waits for every write handed to the writer, so that the record on disk and the pending
// state are the last save's. False, with one line, when the wait ran out.
bool finishWrites() {
    if (nv::FileWriter::getInstance().flush(kFlushSeconds)) return true;
    NVLOGE(
        "save record %s: the writer has not finished after %.0f s; going on without waiting "
        "(the write goes on and its outcome is taken at the next frame)",
        RecordStore::recordPath(uiRms::kRecordName).c_str(), kFlushSeconds);
    return false;
}

// The outcome of a write handed to the writer, taken on the game thread: the same lines
// and pending state as when the game thread wrote the record itself.
void writeFinished(const std::string& path, const nv::FileWriter::Outcome& outcome) {
    if (outcome.ok || outcome.fault.step != "open") NVLOG("file isOK: %s", path.c_str());
    if (!outcome.ok) return saveFailed(RecordStore::faultLine(path, outcome.fault));
    saveWorked(path);
}

// Staging files of saves killed mid-write: safe to clear only while this process holds
// the folder, when no other can be writing one.
void clearStaleStaging(const std::string& path) {
    std::vector<std::string> removed;
    for (const std::string& fault : RecordStore::removeStaleTemporaries(path, &removed))
        NVLOGE("save record %s: %s", path.c_str(), fault.c_str());
    for (const std::string& name : removed)
        NVLOG("removed %s left by an interrupted save", name.c_str());
}

// Takes the folder for this session. Another copy holding it turns saving off; a lock file
// that cannot be made (a read-only or missing folder) is tried again at each save.
RecordLock::State holdFolder(const std::string& path) {
    const RecordLock::State state = RecordLock::acquire(path);
    if (state == RecordLock::State::Busy) stopSavingForAnotherCopy(path);
    if (state == RecordLock::State::Held) clearStaleStaging(path);
    return state;
}

// Moves an empty record out of the way under a free name of its own, never replacing one.
std::string setAside(const std::string& path) {
    for (int i = 0; i < 100; ++i) {
        const std::string aside = path + ".empty" + (i == 0 ? "" : "." + std::to_string(i));
        if (!RecordStore::isMissing(aside)) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

// An empty record is what a save cut off before its first byte leaves on some file
// systems: a first launch, not a record of zeros. It is kept, under another name.
void startFreshFromEmpty(const std::string& path, bool folderHeld) {
    const std::string aside = folderHeld ? setAside(path) : std::string();
    if (!aside.empty())
        NVLOGE("save record %s is empty (0 bytes): a new game starts; the empty file is kept as %s",
               path.c_str(), aside.c_str());
    else
        NVLOGE(
            "save record %s is empty (0 bytes): a new game starts; the empty file is left "
            "in place",
            path.c_str());
}

void loadRecord(FILE* file, const std::string& path) {
    std::vector<std::string> faults;
    errno = 0;
    SaveRecord record = SaveRecord::read(file, &faults);
    // A read error (an I/O fault) is an unreadable file, not a short one: the defaults
    // stand rather than a record of zeros.
    const bool unreadable = std::ferror(file) != 0;
    const int readErrno = errno;
    RecordStore::closeRecordStore(file, uiRms::kRecordName, RMS_READ);
    if (unreadable) {
        stopSaving(path, readErrno != 0 ? std::strerror(readErrno) : "read error");
        return;
    }

    const std::vector<std::string> repairs = record.repair();
    if (!faults.empty() || !repairs.empty()) {
        std::string what = joined(faults);
        if (!repairs.empty())
            what += (what.empty() ? "repaired: " : "; repaired: ") + joined(repairs);
        NVLOGE("save record %s is damaged: %s", path.c_str(), what.c_str());
    }
    record.toStore();
}

}  // namespace

bool uiRms::isSaving() {
    return gSaving.load();
}

bool uiRms::isProgressSafe() {
    return gSaving.load() && !gPending.load();
}

void uiRms::readRMS() {
    // What was handed to the writer reaches the disk before the record is read back (or
    // another folder's record is taken up).
    finishWrites();
    const std::string path = RecordStore::recordPath(kRecordName);
    gSaving.store(true);
    gPending.store(false);
    gLastFault.clear();
    const bool folderHeld = holdFolder(path) == RecordLock::State::Held;

    std::string why;
    FILE* file = RecordStore::openRecordStore(kRecordName, RMS_READ, &why);
    if (file == nullptr) {
        // No record yet is the normal first launch; anything else is worth an error.
        if (RecordStore::isMissing(path))
            NVLOG("file isNULL: %s (no saved progress yet)", path.c_str());
        else
            stopSaving(path, why);
        return;
    }
    NVLOG("file isOK: %s", path.c_str());
    struct stat st {};
    if (::fstat(::fileno(file), &st) == 0 && st.st_size == 0) {
        std::fclose(file);
        startFreshFromEmpty(path, folderHeld);
        return;
    }
    loadRecord(file, path);
}

void uiRms::writeRMS() {
    if (!gSaving.load()) return;  // said once, when saving was turned off
    const std::string path = RecordStore::recordPath(kRecordName);
    // The folder could not be taken at launch (read-only, or not there): it may be now.
    if (!RecordLock::isHeldFor(path)) {
        std::string why;
        const RecordLock::State state = RecordLock::acquire(path, &why);
        if (state == RecordLock::State::Busy) return stopSavingForAnotherCopy(path);
        if (state == RecordLock::State::Unavailable)
            return saveFailed("file isNULL: save record " + path + " cannot be locked: " + why);
        // Only what this process staged can be there, and only from a write still going.
        finishWrites();
        clearStaleStaging(path);
    }
    std::string bytes = SaveRecord::fromStore().encode();
    if (bytes.empty())
        return saveFailed("save record " + path + " not written: the name is too long to store");
    // The sync to the disk takes milliseconds (tens on a phone's flash): the writer does it
    // while frames go on, and the outcome comes back at the start of a frame.
    nv::FileWriter::getInstance().write(
        path, std::move(bytes),
        [path](const nv::FileWriter::Outcome& outcome) { writeFinished(path, outcome); });
}

bool uiRms::savePending() {
    // A write still on its way may be the one that fails or succeeds: its outcome first.
    if (!finishWrites()) return false;
    if (gSaving.load() && gPending.load()) {
        writeRMS();
        if (!finishWrites()) return false;
    }
    return !gPending.load();
}
