// The desktop's live reload of the map `--map` plays: when the map or one of its tilesets
// changes on disk (MapWatcher), the map checker looks at it between two frames; a map that
// passes is built again as the running level, keeping the view (rebuildRunningLevel); one
// that no longer loads or checks leaves the old level playing and prints the checker's
// lines. Game thread, except the watcher's own thread.
#pragma once

#include <string>
#include <vector>

#include "MapWatcher.h"

namespace nv::runner {

class MapReload {
public:
    // Starts watching `map` (an absolute path) and the tilesets it names. False with one
    // line in `error` when it cannot be watched.
    bool start(const std::string& map, std::string* error);
    // Between frames: reloads a map whose change has settled.
    void beforePoll();

private:
    // The map and the tileset files it names, as they are now on disk.
    std::vector<std::string> watchedFiles() const;

    std::string map_;
    std::vector<std::string> files_;
    MapWatcher watcher_;
};

}  // namespace nv::runner
