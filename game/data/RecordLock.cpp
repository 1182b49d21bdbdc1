// The data folder's writer lock (see RecordLock.h), an flock() on a file of its own.
#include "data/RecordLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The open lock file and the record it guards; -1 when none is held. The file stays open
// for the session: closing it is what gives the lock up.
int gLockFd = -1;
std::string gLockedRecord;

}  // namespace

std::string RecordLock::lockPath(const std::string& recordPath) {
    return recordPath + ".lock";
}

bool RecordLock::isHeldFor(const std::string& recordPath) {
    return gLockFd >= 0 && gLockedRecord == recordPath;
}

void RecordLock::release() {
    if (gLockFd >= 0) ::close(gLockFd);
    gLockFd = -1;
    gLockedRecord.clear();
}

RecordLock::State RecordLock::acquire(const std::string& recordPath, std::string* why) {
    if (isHeldFor(recordPath)) return State::Held;
    release();
    const std::string path = lockPath(recordPath);
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (why) *why = path + ": " + std::strerror(errno);
        return State::Unavailable;
    }
    // The lock belongs to the open file, so it holds against every other process whatever
    // they open, and ends with this process even when it is killed.
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return State::Busy;
        if (why) *why = path + ": " + std::strerror(err);
        return State::Unavailable;
    }
    gLockFd = fd;
    gLockedRecord = recordPath;
    return State::Held;
}
