// A level map as the generator builds it, before it is written as TMX: the cells, the floor
// pictures, the hero's spawn, the door and the guards. Coordinates are the level's: x is the
// game's `row` (tile column, growing right), y its `col` (tile line counted from the bottom).
#pragma once

#include <cstdint>
#include <vector>

namespace mapgen {

enum class Cell : uint8_t { Floor, Wall, Cover };

// Guard facing as the level reads the "rotation" property: rotation = facing + 1.
enum Facing : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
constexpr int kStepX[4] = {0, 0, -1, 1};
constexpr int kStepY[4] = {1, -1, 0, 0};

struct GuardPlan {
    int x = 0;
    int y = 0;
    int facing = kUp;
};

struct MapPlan {
    int width = 0;   // cells across
    int height = 0;  // cells up
    std::vector<Cell> cells;
    std::vector<int> tiles;  // "Background" tile id per cell
    int spawnX = 0, spawnY = 0;
    int doorX = 0, doorY = 0;
    std::vector<GuardPlan> guards;
    int chapter = 0;          // 1..10 for a level map: the chapter whose tile set it is drawn with
    std::vector<int> ideas;   // the layout ideas (MapGenChapters.h) of its bands, bottom first
    int firstRoom = -1;       // the formation it opens on (MapGenFirstRoom.h), -1 for none
    int firstRoomGuards = 0;  // that formation's guards, the first ones of `guards`

    MapPlan() = default;
    MapPlan(int w, int h) : width(w), height(h), cells(w * h, Cell::Wall), tiles(w * h, 0) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Cell at(int x, int y) const { return inside(x, y) ? cells[x * height + y] : Cell::Wall; }
    void set(int x, int y, Cell c) {
        if (inside(x, y)) cells[x * height + y] = c;
    }
    bool isFloor(int x, int y) const { return at(x, y) == Cell::Floor; }
    int& tile(int x, int y) { return tiles[x * height + y]; }
    int tile(int x, int y) const { return tiles[x * height + y]; }
};

// The collision grid the level builds, grid[row][col]: 1 on walls and cover, 0 elsewhere.
using CollGrid = std::vector<std::vector<int32_t>>;
CollGrid collisionGrid(const MapPlan& plan);

}  // namespace mapgen
