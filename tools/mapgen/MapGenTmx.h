// Writes a generated map as TMX the way the Tiled editor saves it: orthogonal, CSV layers,
// the external tileset of its chapter next to the map ("tiles_K.tsx", or "tiles.tsx"), and the
// layers, object groups and properties the level reads ("Background", "Coll_data",
// "Objects_Player", "Objects_Doors", "Objects_Enemys" with an int "rotation" on each guard).
#pragma once

#include <string>

#include "MapGenPlan.h"

namespace mapgen {

std::string writeTmx(const MapPlan& plan);

// The chapter tile sets "tiles_1.tsx" .. "tiles_10.tsx" the content pipeline draws: the same
// tile ids in the same roles as "tiles.tsx", each set with its own pictures.
constexpr int kChapterSets = 10;

// The tileset file a map of the chapter names: "tiles_K.tsx", or "tiles.tsx" for chapter 0.
std::string tilesetFile(int chapter);

// That tileset file (picture "tiles_K.png" or "tiles.png").
std::string writeTileset(int chapter = 0);

}  // namespace mapgen
