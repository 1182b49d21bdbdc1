// Crash-safe replacement of a whole file (see DurableFile.h), over POSIX calls only.
#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/core/FileUtils.h"

namespace nv {

namespace {

// Makes the rename itself durable: without syncing the directory a power cut can bring
// back the old name.
void syncDirectoryOf(const std::string& path) {
    const std::string dir = FileUtils::directoryOf(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

void describe(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// A write beyond the process's file-size limit raises SIGXFSZ, whose default ends the
// process; ignored, the write fails with EFBIG and is handled like a full disk. Set before
// every write, so that nothing else in the process can have put the default back.
void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

std::string DurableFile::stagingPath(const std::string& path) {
    // Fixed at the first use, so that a forked child stages where its parent does (the
    // folder lock, which it shares, keeps them from saving at once). A plain number, not a
    // string, so that a write still running while the process ends finds it intact.
    static const long token = long(::getpid());
    return stagingPrefix(path) + "." + std::to_string(token);
}

std::string DurableFile::stagingPrefix(const std::string& path) {
    return path + ".tmp";
}

bool DurableFile::clearStagingPlace(const std::string& staged, std::string* why) {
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

const char* DurableFile::kindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string DurableFile::placeRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
}

// The staging file is always made anew: whatever has the name (a link planted there, a
// hard link to another file, a FIFO, a file left by a killed save, an empty directory) is
// removed first, and O_EXCL | O_NOFOLLOW refuse anything that appears in between.
FILE* DurableFile::openStaging(const std::string& path, std::string* why) {
    ignoreFileSizeSignal();
    if (const std::string refusal = placeRefusal(path); !refusal.empty()) {
        describe(why, path + " " + refusal);
        errno = EEXIST;
        return nullptr;
    }
    const std::string staged = stagingPath(path);
    if (!clearStagingPlace(staged, why)) return nullptr;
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

bool DurableFile::commit(FILE* file, const std::string& path, Fault* fault) {
    if (file == nullptr) return false;
    const std::string staged = stagingPath(path);
    errno = 0;
    const char* step = nullptr;
    int err = 0;
    std::string detail;
    auto fail = [&](const char* what) {
        if (step) return;
        step = what;
        err = errno;
    };
    // A short write leaves the stream's error flag set: the staged file is then discarded.
    if (std::fflush(file) != 0 || std::ferror(file)) fail("write");
    if (::fsync(::fileno(file)) != 0) fail("sync");
    if (std::fclose(file) != 0) fail("close");
    // Something other than a regular file may have taken the place meanwhile; it is left
    // alone rather than replaced.
    if (!step) {
        detail = placeRefusal(path);
        if (!detail.empty()) fail("rename");
    }
    if (!step && std::rename(staged.c_str(), path.c_str()) != 0) fail("rename");
    if (step) {
        if (detail.empty()) detail = err != 0 ? std::strerror(err) : "unknown error";
        if (fault) *fault = {step, detail};
        ::unlink(staged.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

bool DurableFile::replace(const std::string& path, const std::string& bytes, Fault* fault) {
    std::string why;
    FILE* file = openStaging(path, &why);
    if (file == nullptr) {
        if (fault) *fault = {"open", why};
        return false;
    }
    // A short write sets the stream's error flag, which commit() reports as the write step.
    (void)std::fwrite(bytes.data(), 1, bytes.size(), file);
    return commit(file, path, fault);
}

}  // namespace nv
