// Watches the files of the map `--map` plays (the map and its tilesets) with inotify, on a
// thread of its own: the folders holding them are watched, so an editor that saves by
// writing a new file and renaming it over the old one is seen as well. The game thread asks
// changedAndSettled() between frames; a burst of writes counts once, when it has been quiet
// for a tenth of a second.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace nv::runner {

class MapWatcher {
public:
    MapWatcher() = default;
    ~MapWatcher();  // stops and joins the thread
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Starts watching `files` (absolute paths); any earlier watch stops first. False with one
    // line in `error` when inotify or the thread cannot be had.
    bool watch(const std::vector<std::string>& files, std::string* error);
    void stop();

    // True once after a change, when no further change came for `quiet`. Game thread.
    bool changedAndSettled(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

private:
    void run(std::vector<std::string> names);

    int inotify_ = -1;
    int wake_[2] = {-1, -1};  // a pipe: a byte in it stops the thread
    std::thread thread_;
    // The last change seen, in steady-clock milliseconds; 0 = none since the last answer.
    // Written by the watcher thread, read and cleared by the game thread.
    std::atomic<int64_t> changedAt_{0};
};

}  // namespace nv::runner
