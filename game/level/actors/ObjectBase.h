// Grid and pixel conversions shared by every actor of a level: cells are tile-sized, with
// (row, col) = (x, y) / tile size, col 0 at the bottom.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "level/path/PathNode.h"

class ObjectBase : public nv::Node {
public:
    // x / uiData::curTiledWidth, truncating toward zero; 0 when the tile width is 0.
    static int ConvertXtoRow(int x);
    // y / uiData::curTiledHight likewise.
    static int ConvertYtoCol(int y);
    // Inside the level's grid and not a wall (value 1).
    static bool checkCanMoveTileXY(int row, int col, const CollisionGrid& grid);
    // Centre of a cell in map pixels, with integer halves of the tile size.
    static nv::Vec2 cellCenter(int row, int col);
    // Row and col of a map point, its coordinates truncated to int first.
    static int rowOf(const nv::Vec2& p) { return ConvertXtoRow(int(p.x)); }
    static int colOf(const nv::Vec2& p) { return ConvertYtoCol(int(p.y)); }
};

// printf-style formatting of content names ("res/roles/Node_Player_%d.csb").
std::string formatName(const char* fmt, int value);
