// Tile ids of the map tileset "tiles.tsx" (80 x 80 pixel tiles, four columns). Id 1 is the
// wall: the "Coll_data" layer uses it for every blocking cell and the level reads 1 as wall.
#pragma once

namespace mapgen {

constexpr int kTileSize = 80;
constexpr int kTilesetColumns = 4;
constexpr int kTilesetCount = 12;

constexpr int kTileWall = 1;
constexpr int kTileStone = 2;      // stone floor
constexpr int kTileStoneWorn = 3;  // stone floor, cracked
constexpr int kTileWood = 4;       // wooden floor
constexpr int kTileWoodWorn = 5;   // wooden floor, worn
constexpr int kTileCheck = 6;      // tiled floor
constexpr int kTileCheckWorn = 7;  // tiled floor, stained
constexpr int kTileCorridor = 8;   // corridor and doorway floor
constexpr int kTileCrate = 9;      // crate: cover, blocks walking and sight
constexpr int kTileBarrel = 10;    // barrels: cover
constexpr int kTilePillar = 11;    // pillar: cover in halls
constexpr int kTileRug = 12;       // rug over the floor (walkable)

}  // namespace mapgen
