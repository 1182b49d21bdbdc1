// The guards' path finder: four orthogonal directions, unsmoothed path. Used by a guard
// that hunts the hero.
#pragma once

#include <vector>

#include "level/path/GridPathFinder.h"

class BFSAPath : public GridPathFinder {
public:
    static BFSAPath* getInstance();

    // Writes the path from start to destination into `path` (destination first, start
    // last); empty when the destination is outside the grid or not free, equals the start,
    // or is not reached within the expansion limit.
    void seach_DFS_A(int startRow, int startCol, int endRow, int endCol, const CollisionGrid& grid,
                     std::vector<_NODE>& path);
    static bool cmp_a(const _NODE& a, const _NODE& b) { return a.f < b.f; }

    // Orthogonal steps 0..3 (left, right, down, up), set when the finder is created.
    int fx[4];
    int fy[4];

private:
    BFSAPath();
    int fun_a();
};
