// File handling of the save record: by-name paths, safe reading, and crash-safe
// replacement through the engine's DurableFile.
#include "data/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/DurableFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

void describe(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// On success the caller owns the stream. On failure the result is null, `why` holds the reason
// when given, and errno is set last, after the calls that could overwrite it.
FILE* openForReading(const std::string& path, bool followLinks, std::string* why) {
    // Non-blocking so that a FIFO in the record's place cannot stop the game at open().
    const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        // ELOOP also comes from a circle of links among the parent folders, so lstat confirms that
        // the last name itself is a link before the message says so.
        if (!followLinks && err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            describe(why, "is a symbolic link, not a regular file");
        else
            describe(why, std::strerror(err));
        errno = err;
        return nullptr;
    }
    struct stat st {};
    // The check runs on the open descriptor rather than on the path, so it describes the very file
    // that will be read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        describe(why,
                 std::string("is ") + nv::DurableFile::kindOf(st.st_mode) + ", not a regular file");
        ::close(fd);
        errno = dir ? EISDIR : EINVAL;
        return nullptr;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns the descriptor and fclose ends both. Only when fdopen fails must
    // the descriptor be closed by hand.
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int err = errno;
        describe(why, std::strerror(err));
        ::close(fd);
        errno = err;
    }
    return file;
}

}  // namespace

std::string RecordStore::recordPath(const char* name) {
    // Room for 255 characters and the terminator: a name of up to 252 keeps its whole "_db"
    // ending, and a longer one is cut. A null name gives plain "_db".
    char file[256];
    std::snprintf(file, sizeof file, "%s_db", name ? name : "");
    return nv::FileUtils::getInstance().getWritablePath() + file;
}

std::string RecordStore::temporaryPath(const std::string& path) {
    return nv::DurableFile::stagingPath(path);
}

std::string RecordStore::stagingPrefix(const std::string& path) {
    return nv::DurableFile::stagingPrefix(path);
}

bool RecordStore::clearStagingPlace(const std::string& staged, std::string* why) {
    return nv::DurableFile::clearStagingPlace(staged, why);
}

// Works in two passes, first collecting the names and then clearing them, so the folder is not
// changed while readdir walks it. The result holds the reasons for the files that could not be
// cleared, not their paths; the cleared paths go to `removed`.
std::vector<std::string> RecordStore::removeStaleTemporaries(const std::string& path,
                                                             std::vector<std::string>* removed) {
    std::vector<std::string> inTheWay;
    const std::string dir = nv::FileUtils::directoryOf(path);
    // readdir gives bare names, so the folder part is cut from the prefix before comparing and put
    // back when a match is stored.
    const std::string prefix = stagingPrefix(path).substr(dir.size());
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (folder == nullptr) return inTheWay;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        // What follows the prefix must be nothing or a dot, so a file whose name merely starts
        // with the same letters is left alone.
        const std::string name = entry->d_name;
        // The staging names: the prefix alone (as older versions staged) or with a suffix.
        if (name.compare(0, prefix.size(), prefix) == 0 &&
            (name.size() == prefix.size() || name[prefix.size()] == '.'))
            names.push_back(dir + name);
    }
    ::closedir(folder);
    for (const std::string& staged : names) {
        std::string why;
        if (clearStagingPlace(staged, &why)) {
            if (removed) removed->push_back(staged);
        } else {
            inTheWay.push_back(why);
        }
    }
    return inTheWay;
}

// lstat does not follow links, so a dangling link counts as present. Other errors, such as a
// folder that may not be searched, also give false: a record that cannot be looked at is not
// reported as absent.
bool RecordStore::isMissing(const std::string& path) {
    struct stat st {};
    // A file (or nothing) where the folder should be holds no record either.
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

FILE* RecordStore::openRecordStore(const char* name, RMS_Operator mode, std::string* why) {
    // Writing goes to a staging file, and the record itself stays untouched until closeRecordStore
    // commits it. That call needs the same name and mode as this one.
    if (mode == RMS_WRITE) return nv::DurableFile::openStaging(recordPath(name), why);
    return openForReading(recordPath(name), false, why);
}

bool RecordStore::closeRecordStore(FILE* file, const char* name, RMS_Operator mode,
                                   std::string* why) {
    return closeFile(file, recordPath(name), mode, why);
}

FILE* RecordStore::openFile(const std::string& path, RMS_Operator mode, std::string* why) {
    if (mode == RMS_WRITE) return nv::DurableFile::openStaging(path, why);
    // A path given by the caller may be a symbolic link, unlike the record opened by name, where
    // links are refused.
    return openForReading(path, true, why);
}

bool RecordStore::closeFile(FILE* file, const std::string& path, RMS_Operator mode,
                            std::string* why) {
    // A null file, as a failed open returns, gives false with `why` left as it was, so the reason
    // from the open survives.
    if (file == nullptr) return false;
    if (mode != RMS_WRITE) return std::fclose(file) == 0;
    nv::DurableFile::Fault fault;
    // The commit decides whether the new bytes take the record's place, so a save counts as done
    // only when this returns true. The file is not used here again, whichever way it ends.
    if (nv::DurableFile::commit(file, path, &fault)) return true;
    const std::string line = faultLine(path, fault);
    if (why)
        *why = line;
    else
        NVLOGE("%s", line.c_str());
    return false;
}

std::string RecordStore::faultLine(const std::string& path, const nv::DurableFile::Fault& fault) {
    // When the staging file could not be opened, the line names that file; for a later step it
    // names the record and the step that failed.
    if (fault.step == "open") return "file isNULL: " + temporaryPath(path) + ": " + fault.detail;
    return "save record " + path + " not written (" + fault.step + " failed: " + fault.detail +
           "); the previous record is kept";
}
