// inotify on the folders of the watched files; events are matched to the files by name.
#include "MapWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

namespace nv::runner {

namespace {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What an editor's save does to a file: written and closed, renamed into place, made anew,
// removed (the next save brings it back) or its attributes changed.
constexpr uint32_t kMask =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB;

}  // namespace

MapWatcher::~MapWatcher() {
    stop();
}

bool MapWatcher::watch(const std::vector<std::string>& files, std::string* error) {
    stop();
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_ < 0 || pipe(wake_) != 0) {
        *error = std::string("cannot watch the map for changes (") + std::strerror(errno) + ")";
        stop();
        return false;
    }
    // Watch descriptor -> names in that folder are kept as "wd/name" strings.
    std::vector<std::string> names;
    std::set<std::string> folders;
    for (const std::string& f : files) {
        std::filesystem::path p(f);
        std::string folder = p.parent_path().string();
        int wd = inotify_add_watch(inotify_, folder.c_str(), kMask);
        if (wd < 0) {
            *error = "cannot watch " + folder + " (" + std::strerror(errno) + ")";
            stop();
            return false;
        }
        names.push_back(std::to_string(wd) + "/" + p.filename().string());
    }
    try {
        thread_ = std::thread([this, names] { run(names); });
    } catch (const std::system_error& e) {
        *error = std::string("cannot start the map watcher (") + e.what() + ")";
        stop();
        return false;
    }
    return true;
}

void MapWatcher::stop() {
    if (thread_.joinable()) {
        char byte = 1;
        if (write(wake_[1], &byte, 1) < 0) {
            // The thread also wakes on its poll timeout and finds the pipe closed below.
        }
        thread_.join();
    }
    for (int* fd : {&inotify_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void MapWatcher::run(std::vector<std::string> names) {
    const std::set<std::string> watched(names.begin(), names.end());
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, 1000) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        ssize_t n = read(inotify_, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->len == 0) continue;
            if (watched.count(std::to_string(e->wd) + "/" + e->name))
                changedAt_.store(nowMs(), std::memory_order_relaxed);
        }
    }
}

bool MapWatcher::changedAndSettled(std::chrono::milliseconds quiet) {
    int64_t at = changedAt_.load(std::memory_order_relaxed);
    if (at == 0 || nowMs() - at < quiet.count()) return false;
    // A change that came in meanwhile keeps its own time and is answered next.
    return changedAt_.compare_exchange_strong(at, 0, std::memory_order_relaxed);
}

}  // namespace nv::runner
