// Any bytes as a TMX map: the reader either refuses them with one message naming the
// file, or gives a map whose layers hold exactly width x height tiles, each either empty
// or owned by a tileset; the level's grid and content check then run on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/content/TmxMap.h"
#include "level/LevelMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    // External tilesets are never found: the fuzzer must not read the file system.
    auto noFiles = [](const std::string&) { return std::optional<std::string>(); };
    std::optional<nv::TmxMap> map = nv::TmxMap::parse(xml, "fuzz.tmx", &error, noFiles);
    if (!map) {
        if (error.rfind("fuzz.tmx: ", 0) != 0) std::abort();
        return 0;
    }
    for (const nv::TmxLayer& layer : map->layers) {
        if (layer.gids.size() != size_t(layer.width) * size_t(layer.height)) std::abort();
        for (uint32_t gid : layer.gids)
            if ((gid & nv::kTmxGidMask) != 0 && !map->tilesetForGid(gid)) std::abort();
    }
    LevelMap level = readLevelMap(*map);
    if (level.grid.size() != size_t(map->width)) std::abort();
    (void)checkLevelMapContent(*map);
    return 0;
}
