// Cell conversions on the loaded map's geometry (uiData::curTiled*).
#include "level/actors/ObjectBase.h"

#include <cstdio>

#include "data/uiData.h"

int ObjectBase::ConvertXtoRow(int x) {
    return uiData::curTiledWidth == 0 ? 0 : x / uiData::curTiledWidth;
}

int ObjectBase::ConvertYtoCol(int y) {
    return uiData::curTiledHight == 0 ? 0 : y / uiData::curTiledHight;
}

bool ObjectBase::checkCanMoveTileXY(int row, int col, const CollisionGrid& grid) {
    if (row < 0 || row >= uiData::curTiledRowMax || col < 0 || col >= uiData::curTiledColMax)
        return false;
    // The grid is built from the same geometry; a shorter grid is treated as outside.
    if (size_t(row) >= grid.size() || size_t(col) >= grid[size_t(row)].size()) return false;
    return grid[size_t(row)][size_t(col)] != 1;
}

nv::Vec2 ObjectBase::cellCenter(int row, int col) {
    int w = uiData::curTiledWidth, h = uiData::curTiledHight;
    return nv::Vec2(float(row * w + w / 2), float(col * h + h / 2));
}

std::string formatName(const char* fmt, int value) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}
