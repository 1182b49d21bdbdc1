// The open list against a list stably sorted by `f` before every removal, with pushes and
// removals interleaved and `f` values far apart, so buckets must grow and move.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "level/path/BFSAstarPath.h"
#include "level/path/PathOpenList.h"

namespace {

TEST(PathOpenList, TakesSmallestCostThenFirstQueuedAcrossClears) {
    std::mt19937 rng(3);
    PathOpenList open;
    for (int round = 0; round < 200; ++round) {
        open.clear();
        std::vector<_NODE> sorted;  // the reference: stable sort, take the front
        // Narrow spreads give many ties; wide ones push far below and above the first
        // bucket of the round.
        const int spreads[] = {4, 300, 20000, 9000};
        const int spread = spreads[round % 4];
        const int centre = int(rng() % 100000) - 50000;
        int serial = 0;
        for (int step = 0; step < 400; ++step) {
            if (sorted.empty() || rng() % 3 != 0) {
                _NODE n{serial, round, 0, centre + int(rng() % spread) - spread / 2, 0};
                ++serial;
                open.push(n, serial);
                sorted.push_back(n);
                continue;
            }
            std::stable_sort(sorted.begin(), sorted.end(), BFSAstarPath::cmp);
            ASSERT_FALSE(open.empty());
            EXPECT_EQ(open.front().node, sorted.front());
            PathOpenList::Entry e = open.pop();
            ASSERT_EQ(e.node, sorted.front()) << "round " << round << " step " << step;
            EXPECT_EQ(e.cell, e.node.row + 1);
            sorted.erase(sorted.begin());
            EXPECT_EQ(open.size(), int(sorted.size()));
        }
    }
}

}  // namespace
