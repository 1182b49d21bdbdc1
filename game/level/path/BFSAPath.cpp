// The guards' four-direction path finder.
#include "level/path/BFSAPath.h"

BFSAPath* BFSAPath::getInstance() {
    // Created on first use and kept until the process ends, as every game singleton is;
    // a function-local object, so the searches' buffers are released only at exit.
    static BFSAPath instance;
    return &instance;
}

BFSAPath::BFSAPath() : fx{-1, 1, 0, 0}, fy{0, 0, -1, 1} {}

int BFSAPath::fun_a() {
    return runSearch({fx, fy, nullptr, nullptr}, nullptr);
}

void BFSAPath::seach_DFS_A(int sr, int sc, int er, int ec, const CollisionGrid& grid,
                           std::vector<_NODE>& path) {
    if (!beginToDestination(sr, sc, er, ec, grid, path)) return;
    lastSteps = fun_a();
    if (lastSteps >= 1) print(destinationNode(), path);
}
