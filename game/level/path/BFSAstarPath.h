// The hero's path finder: eight directions without corner cutting, then a smoothing pass
// that turns staircases of orthogonal steps into diagonal runs. Also tells the hero which
// direction a one-cell step takes.
#pragma once

#include <vector>

#include "level/path/GridPathFinder.h"

class BFSAstarPath : public GridPathFinder {
public:
    static BFSAstarPath* getInstance();

    // Writes the smoothed path from start to destination into `path` (destination first,
    // start last); empty when the destination is outside the grid or not free, equals the
    // start, or is not reached within the expansion limit.
    void seach_DFS_A(int startRow, int startCol, int endRow, int endCol, const CollisionGrid& grid,
                     std::vector<_NODE>& path);
    // The smoothing pass, run by the search itself. Corner cells are tested on `grid`.
    static void Optimize45MinPath(const CollisionGrid& grid, std::vector<_NODE>& path);
    // Direction index 0..7 of the step from (row, col) to `next`, -1 when it is not one step.
    static int getMoveDir(int row, int col, const _NODE& next);
    static bool cmp(const _NODE& a, const _NODE& b) { return a.f < b.f; }

    // Orthogonal steps 0..3: left, right, down, up.
    static constexpr int fx[4] = {-1, 1, 0, 0};
    static constexpr int fy[4] = {0, 0, -1, 1};
    // Diagonal steps 4..7 (left-up, left-down, right-up, right-down): the diagonal cell,
    // then the two corner cells that must be free.
    static constexpr int fx45[4][3] = {{-1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, 1, 0}};
    static constexpr int fy45[4][3] = {{1, 0, 1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, -1}};
    // All eight steps in index order.
    static constexpr int fxPath8[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    static constexpr int fyPath8[8] = {0, 0, -1, 1, 1, -1, 1, -1};

private:
    BFSAstarPath() = default;
    int fun_a();
    // Direction from `far` to `near` when smoothing may join them, -1 otherwise.
    static int joinDir(const _NODE& far, const _NODE& near, const CollisionGrid& grid);
};
