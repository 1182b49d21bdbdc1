// The free-neighbour finder for taps on walls.
#include "level/path/BFSPointXY.h"

BFSPointXY* BFSPointXY::getInstance() {
    // Created on first use and kept until the process ends, as every game singleton is;
    // a function-local object, so the searches' buffers are released only at exit.
    static BFSPointXY instance;
    return &instance;
}

void BFSPointXY::fun_a(std::vector<_NODE>& path) {
    static_assert(cornersAreOrthogonalSteps(fx, fy, fx45, fy45));
    runSearch({fx, fy, fx45, fy45}, &path);
}

void BFSPointXY::seach_DFS_A(int sr, int sc, int er, int ec, const CollisionGrid& grid,
                             std::vector<_NODE>& path) {
    path.clear();
    if (!begin(sr, sc, er, ec, grid)) return;
    rebuildClosed(grid);
    fun_a(path);
}
