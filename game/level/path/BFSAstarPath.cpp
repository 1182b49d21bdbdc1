// The hero's eight-direction path finder and its smoothing pass.
#include "level/path/BFSAstarPath.h"

#include <cstddef>

BFSAstarPath* BFSAstarPath::getInstance() {
    // Created on first use and kept until the process ends, as every game singleton is;
    // a function-local object, so the searches' buffers are released only at exit.
    static BFSAstarPath instance;
    return &instance;
}

int BFSAstarPath::fun_a() {
    static_assert(cornersAreOrthogonalSteps(fx, fy, fx45, fy45));
    return runSearch({fx, fy, fx45, fy45}, nullptr);
}

void BFSAstarPath::seach_DFS_A(int sr, int sc, int er, int ec, const CollisionGrid& grid,
                               std::vector<_NODE>& path) {
    if (!beginToDestination(sr, sc, er, ec, grid, path)) return;
    lastSteps = fun_a();
    if (lastSteps < 1) return;
    print(destinationNode(), path);
    Optimize45MinPath(grid, path);
}

int BFSAstarPath::getMoveDir(int row, int col, const _NODE& next) {
    for (int k = 0; k < 8; ++k) {
        if (row + fxPath8[k] == next.row && col + fyPath8[k] == next.col) return k;
    }
    return -1;
}

int BFSAstarPath::joinDir(const _NODE& far, const _NODE& near, const CollisionGrid& grid) {
    for (int k = 0; k < 4; ++k) {
        if (far.row + fx[k] == near.row && far.col + fy[k] == near.col) return k;
    }
    for (int k = 0; k < 4; ++k) {
        if (far.row + fx45[k][0] != near.row || far.col + fy45[k][0] != near.col) continue;
        // The collision grid decides here, not the closed grid: any non-zero corner blocks.
        bool cornersFree = checkCanMove(far.row + fx45[k][1], far.col + fy45[k][1], grid) &&
                           checkCanMove(far.row + fx45[k][2], far.col + fy45[k][2], grid);
        return cornersFree ? 4 + k : -1;
    }
    return -1;
}

void BFSAstarPath::Optimize45MinPath(const CollisionGrid& grid, std::vector<_NODE>& path) {
    const std::size_t n = path.size();
    if (n < 3) return;
    // The pass looks at triples (near i, middle i + 1, far i + 2) for i from n - 3 down to 0
    // and drops the middle when near is one step from far; after a drop the same far meets
    // a new middle, so staircases become diagonal runs. The finished tail lives in
    // path[w..n-1] with path[w] the current middle, so dropping is an overwrite and the pass
    // stays linear; the kept elements move to the front at the end.
    std::size_t w = n - 2;
    for (std::size_t i = n - 2; i-- > 0;) {
        const _NODE near = path[i];
        _NODE& far = path[w + 1];
        const int dir = joinDir(far, near, grid);
        if (dir >= 0) {
            far.dir = dir;
            ++w;
        }
        path[--w] = near;
    }
    path.erase(path.begin(), path.begin() + std::ptrdiff_t(w));
}
