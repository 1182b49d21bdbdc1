// Finds the free cell next to a tapped wall that lies closest to the hero: the first
// expansion of an eight-direction search from the wall cell, without corner cutting.
#pragma once

#include <vector>

#include "level/path/GridPathFinder.h"

class BFSPointXY : public GridPathFinder {
public:
    static BFSPointXY* getInstance();

    // Writes at most one element into `path`: the neighbour of (startRow, startCol) that is
    // not a wall and lies nearest (Manhattan) to (endRow, endCol), ties going to the lower
    // direction index, with `g` 1, its `f` and the direction from the start. Empty when no
    // neighbour qualifies or the start is the destination.
    void seach_DFS_A(int startRow, int startCol, int endRow, int endCol, const CollisionGrid& grid,
                     std::vector<_NODE>& path);
    static bool cmp_b(const _NODE& a, const _NODE& b) { return a.f < b.f; }

    static constexpr int fx[4] = {-1, 1, 0, 0};
    static constexpr int fy[4] = {0, 0, -1, 1};
    static constexpr int fx45[4][3] = {{-1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, 1, 0}};
    static constexpr int fy45[4][3] = {{1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, -1}};

private:
    BFSPointXY() = default;
    void fun_a(std::vector<_NODE>& path);
};
