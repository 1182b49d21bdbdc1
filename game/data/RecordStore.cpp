// File handling of the save record: by-name paths and crash-safe replacement.
#include "data/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Makes the rename itself durable: without syncing the directory a power cut can bring
// back the old name.
void syncDirectoryOf(const std::string& path) {
    const std::string dir = nv::FileUtils::directoryOf(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

void describe(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// The reason something already at `path` may not be replaced, or empty when the place is
// free or holds a regular file.
std::string placeRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
}

// A write beyond the process's file-size limit raises SIGXFSZ, whose default ends the
// process; ignored, the write fails with EFBIG and is handled like a full disk. Set before
// every save, so that nothing else in the process can have put the default back.
void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

FILE* openForReading(const std::string& path, bool followLinks, std::string* why) {
    // Non-blocking so that a FIFO in the record's place cannot stop the game at open().
    const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (!followLinks && err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            describe(why, "is a symbolic link, not a regular file");
        else
            describe(why, std::strerror(err));
        errno = err;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        describe(why, std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
        ::close(fd);
        errno = dir ? EISDIR : EINVAL;
        return nullptr;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int err = errno;
        describe(why, std::strerror(err));
        ::close(fd);
        errno = err;
    }
    return file;
}

// The staging file is always made anew: whatever has the name (a link planted there, a
// hard link to another file, a FIFO, a file left by a killed save, an empty directory) is
// removed first, and O_EXCL | O_NOFOLLOW refuse anything that appears in between.
FILE* openForWriting(const std::string& path, std::string* why) {
    ignoreFileSizeSignal();
    if (const std::string refusal = placeRefusal(path); !refusal.empty()) {
        describe(why, path + " " + refusal);
        errno = EEXIST;
        return nullptr;
    }
    const std::string staged = RecordStore::temporaryPath(path);
    if (!RecordStore::clearStagingPlace(staged, why)) return nullptr;
    const int fd = ::open(staged.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        describe(why, std::strerror(errno));
        return nullptr;
    }
    // Owner-only whatever the umask says (a umask can only take bits away).
    (void)::fchmod(fd, 0600);
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int err = errno;
        describe(why, std::strerror(err));
        ::close(fd);
        ::unlink(staged.c_str());
        errno = err;
    }
    return file;
}

}  // namespace

std::string RecordStore::recordPath(const char* name) {
    char file[256];
    std::snprintf(file, sizeof file, "%s_db", name ? name : "");
    return nv::FileUtils::getInstance().getWritablePath() + file;
}

std::string RecordStore::temporaryPath(const std::string& path) {
    // Fixed at the first use, so that a forked child stages where its parent does (the
    // folder lock, which it shares, keeps them from saving at once).
    static const std::string token = std::to_string(::getpid());
    return stagingPrefix(path) + "." + token;
}

std::string RecordStore::stagingPrefix(const std::string& path) {
    return path + ".tmp";
}

bool RecordStore::clearStagingPlace(const std::string& staged, std::string* why) {
    // unlink() removes a link itself, never what it points to; a directory needs rmdir(),
    // which only ever removes an empty one.
    if (::unlink(staged.c_str()) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) {
        describe(why, staged + ": " + std::strerror(errno));
        return false;
    }
    if (::rmdir(staged.c_str()) == 0 || errno == ENOENT) return true;
    const int err = errno;
    describe(why, staged + " is a directory that is not empty, in the way of the save (" +
                      std::strerror(err) + "); it is left as it is");
    errno = err;
    return false;
}

std::vector<std::string> RecordStore::removeStaleTemporaries(const std::string& path,
                                                             std::vector<std::string>* removed) {
    std::vector<std::string> inTheWay;
    const std::string dir = nv::FileUtils::directoryOf(path);
    const std::string prefix = stagingPrefix(path).substr(dir.size());
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (folder == nullptr) return inTheWay;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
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

bool RecordStore::isMissing(const std::string& path) {
    struct stat st {};
    // A file (or nothing) where the folder should be holds no record either.
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

FILE* RecordStore::openRecordStore(const char* name, RMS_Operator mode, std::string* why) {
    if (mode == RMS_WRITE) return openForWriting(recordPath(name), why);
    return openForReading(recordPath(name), false, why);
}

bool RecordStore::closeRecordStore(FILE* file, const char* name, RMS_Operator mode,
                                   std::string* why) {
    return closeFile(file, recordPath(name), mode, why);
}

FILE* RecordStore::openFile(const std::string& path, RMS_Operator mode, std::string* why) {
    if (mode == RMS_WRITE) return openForWriting(path, why);
    return openForReading(path, true, why);
}

bool RecordStore::closeFile(FILE* file, const std::string& path, RMS_Operator mode,
                            std::string* why) {
    if (file == nullptr) return false;
    if (mode != RMS_WRITE) return std::fclose(file) == 0;

    const std::string staged = temporaryPath(path);
    errno = 0;
    const char* step = nullptr;
    int err = 0;
    std::string detail;
    auto fail = [&](const char* what) {
        if (step) return;
        step = what;
        err = errno;
    };
    if (std::fflush(file) != 0 || std::ferror(file)) fail("write");
    if (::fsync(::fileno(file)) != 0) fail("sync");
    if (std::fclose(file) != 0) fail("close");
    // Something other than a regular file may have taken the record's place meanwhile;
    // it is left alone rather than replaced.
    if (!step) {
        detail = placeRefusal(path);
        if (!detail.empty()) fail("rename");
    }
    if (!step && std::rename(staged.c_str(), path.c_str()) != 0) fail("rename");
    if (step) {
        if (detail.empty()) detail = err != 0 ? std::strerror(err) : "unknown error";
        char line[1024];
        std::snprintf(line, sizeof line,
                      "save record %s not written (%s failed: %s); the previous record is kept",
                      path.c_str(), step, detail.c_str());
        if (why)
            *why = line;
        else
            NVLOGE("%s", line);
        ::unlink(staged.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}
