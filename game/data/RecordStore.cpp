// File handling of the save record: by-name paths and crash-safe replacement.
#include "data/RecordStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Makes the rename itself durable: without syncing the directory a power cut can bring
// back the old name.
void syncDirectoryOf(const std::string& path) {
    const std::string dir = nv::FileUtils::directoryOf(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string RecordStore::recordPath(const char* name) {
    char file[256];
    std::snprintf(file, sizeof file, "%s_db", name ? name : "");
    return nv::FileUtils::getInstance().getWritablePath() + file;
}

std::string RecordStore::temporaryPath(const std::string& path) {
    return path + ".tmp";
}

FILE* RecordStore::openRecordStore(const char* name, RMS_Operator mode) {
    return openFile(recordPath(name), mode);
}

bool RecordStore::closeRecordStore(FILE* file, const char* name, RMS_Operator mode) {
    return closeFile(file, recordPath(name), mode);
}

FILE* RecordStore::openFile(const std::string& path, RMS_Operator mode) {
    if (mode == RMS_WRITE) return std::fopen(temporaryPath(path).c_str(), "wb");
    return std::fopen(path.c_str(), "rb");
}

bool RecordStore::closeFile(FILE* file, const std::string& path, RMS_Operator mode) {
    if (file == nullptr) return false;
    if (mode != RMS_WRITE) return std::fclose(file) == 0;

    const std::string staged = temporaryPath(path);
    errno = 0;
    const char* step = nullptr;
    int err = 0;
    auto fail = [&](const char* what) {
        if (step) return;
        step = what;
        err = errno;
    };
    if (std::fflush(file) != 0 || std::ferror(file)) fail("write");
    if (::fsync(::fileno(file)) != 0) fail("sync");
    if (std::fclose(file) != 0) fail("close");
    if (!step && std::rename(staged.c_str(), path.c_str()) != 0) fail("rename");
    if (step) {
        NVLOGE("save record %s not written (%s failed: %s); the previous record is kept",
               path.c_str(), step, err != 0 ? std::strerror(err) : "unknown error");
        std::remove(staged.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}
