// Check, then rebuild or keep: the reload of an edited map.
#include "MapReload.h"

#include <cstdio>
#include <filesystem>

#include "app/LevelShortcut.h"
#include "engine/content/TmxMap.h"
#include "engine/core/Log.h"
#include "level/LevelMap.h"
#include "mapcheck/MapChecker.h"

namespace nv::runner {

// The list follows what the map file says at the moment of the call, not what the running level
// was built from. The map itself comes first, so the list is never empty.
std::vector<std::string> MapReload::watchedFiles() const {
    std::vector<std::string> files = {map_};
    std::string error;
    std::optional<TmxMap> map = TmxMap::loadFile(map_, &error, kLevelMapMaxSide);
    if (!map) return files;  // the map alone until it reads again
    const std::filesystem::path folder = std::filesystem::path(map_).parent_path();
    // A relative source counts from the map's folder. Normalising lets beforePoll() compare two
    // lists as plain strings: /a/maps with ../tiles/t.tsx gives /a/tiles/t.tsx.
    for (const TmxTileset& ts : map->tilesets)
        if (!ts.source.empty()) files.push_back((folder / ts.source).lexically_normal().string());
    return files;
}

bool MapReload::start(const std::string& map, std::string* error) {
    map_ = map;
    files_ = watchedFiles();
    if (!watcher_.watch(files_, error)) return false;
    NVLOG("watching %s for changes", map_.c_str());
    return true;
}

void MapReload::beforePoll() {
    if (!watcher_.changedAndSettled()) return;
    // The file is checked before anything is rebuilt. The early return on problems also leaves the
    // watch running on the old list, so the next save is still picked up.
    std::vector<std::string> problems = checkMapFile(map_);
    if (!problems.empty()) {
        for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        NVLOGW("%s changed but no longer loads or checks; the level as it was plays on",
               map_.c_str());
        return;
    }
    if (rebuildRunningLevel())
        NVLOG("%s changed: the level is built again", map_.c_str());
    else
        NVLOG("%s changed: the next level started plays it", map_.c_str());
    // A tileset the map names now may be another one.
    std::vector<std::string> files = watchedFiles();
    std::string error;
    // watch() ends the old thread and starts a new one, so it is skipped while the list is
    // unchanged.
    if (files != files_ && !watcher_.watch(files, &error)) NVLOGE("%s", error.c_str());
    files_ = files;
}

}  // namespace nv::runner
