// The save record's load and store, over RecordStore (files) and SaveRecord (layout).
#include "data/uiRms.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/RecordStore.h"
#include "data/SaveRecord.h"
#include "engine/core/Log.h"

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

void uiRms::readRMS() {
    const std::string path = RecordStore::recordPath(kRecordName);
    FILE* file = RecordStore::openRecordStore(kRecordName, RMS_READ);
    if (file == nullptr) {
        // No record yet is the normal first launch; anything else is worth an error.
        if (errno == ENOENT)
            NVLOG("file isNULL: %s (no saved progress yet)", path.c_str());
        else
            NVLOGE("file isNULL: %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    NVLOG("file isOK: %s", path.c_str());

    std::vector<std::string> faults;
    errno = 0;
    SaveRecord record = SaveRecord::read(file, &faults);
    // A read error (a directory in the record's place, an I/O fault) is an unreadable
    // file, not a short one: the defaults stand rather than a record of zeros.
    const bool unreadable = std::ferror(file) != 0;
    const int readErrno = errno;
    RecordStore::closeRecordStore(file, kRecordName, RMS_READ);
    if (unreadable) {
        NVLOGE("file isNULL: %s: %s", path.c_str(),
               readErrno != 0 ? std::strerror(readErrno) : "read error");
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

void uiRms::writeRMS() {
    const std::string path = RecordStore::recordPath(kRecordName);
    FILE* file = RecordStore::openRecordStore(kRecordName, RMS_WRITE);
    if (file == nullptr) {
        NVLOGE("file isNULL: %s: %s", RecordStore::temporaryPath(path).c_str(),
               std::strerror(errno));
        return;
    }
    NVLOG("file isOK: %s", path.c_str());
    // A short write leaves the stream's error flag set; closing then discards the staged
    // file and logs the fault, so the previous record stays in place.
    if (!SaveRecord::fromStore().write(file) && !std::ferror(file)) {
        std::fclose(file);
        std::remove(RecordStore::temporaryPath(path).c_str());
        NVLOGE("save record %s not written: the name is too long to store", path.c_str());
        return;
    }
    RecordStore::closeRecordStore(file, kRecordName, RMS_WRITE);
}
