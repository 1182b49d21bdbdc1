// Every guard of every generated level can be reached by tapping: the hero's own path finder
// (with its limit of 1000 expansions) finds a way to a cell on the screen at every hop of
// the walk from the entrance to the guard.
#include <gtest/gtest.h>

#include <deque>

#include "MapToolRun.h"
#include "engine/content/TmxMap.h"
#include "level/LevelMap.h"
#include "level/path/BFSAstarPath.h"

using namespace maptest;

namespace {

struct Cell {
    int row, col;
    bool operator==(const Cell&) const = default;
};

// Cells from `from` to `to` along a shortest four-way walk over free cells; empty if none.
std::vector<Cell> shortestWalk(const CollisionGrid& grid, Cell from, Cell to) {
    int rows = int(grid.size()), cols = int(grid[0].size());
    std::vector<int> parent(rows * cols, -2);
    std::deque<Cell> queue{from};
    parent[from.row * cols + from.col] = -1;
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    while (!queue.empty()) {
        Cell c = queue.front();
        queue.pop_front();
        if (c == to) break;
        for (int k = 0; k < 4; ++k) {
            Cell n{c.row + dr[k], c.col + dc[k]};
            if (n.row < 0 || n.col < 0 || n.row >= rows || n.col >= cols) continue;
            if (grid[n.row][n.col] != 0 || parent[n.row * cols + n.col] != -2) continue;
            parent[n.row * cols + n.col] = c.row * cols + c.col;
            queue.push_back(n);
        }
    }
    std::vector<Cell> walk;
    if (parent[to.row * cols + to.col] == -2) return walk;
    for (int at = to.row * cols + to.col; at != -1; at = parent[at])
        walk.push_back({at / cols, at % cols});
    return {walk.rbegin(), walk.rend()};
}

// The player taps the farthest cell of the walk that is on the screen around the hero
// (9 x 16 cells, the hero in the middle) and that the hero finder reaches; returns the
// cell where that fails, or the guard's cell when every hop succeeds.
Cell tapAlong(const CollisionGrid& grid, const std::vector<Cell>& walk) {
    size_t at = 0;
    std::vector<_NODE> path;
    while (at + 1 < walk.size()) {
        size_t next = at;
        for (size_t k = walk.size() - 1; k > at && next == at; --k) {
            if (std::abs(walk[k].row - walk[at].row) > 4 ||
                std::abs(walk[k].col - walk[at].col) > 7)
                continue;
            BFSAstarPath::getInstance()->seach_DFS_A(walk[at].row, walk[at].col, walk[k].row,
                                                     walk[k].col, grid, path);
            if (!path.empty()) next = k;
        }
        if (next == at) return walk[at];
        at = next;
    }
    return walk.back();
}

TEST(MapPlayability, EveryGuardIsReachedByTapsOnTheScreen) {
    fs::path dir = scratch("play");
    ASSERT_EQ(tool("mapgen --out " + quote(dir.string()) + " --seed 1 --tileset --draws " +
                   quote((fs::path(NV_SOURCE_DIR) / "content/maps/draws.txt").string()))
                  .exitCode,
              0);
    // The hand-made maps as they ship, over the generated levels.
    for (const auto& entry : fs::directory_iterator(fs::path(NV_SOURCE_DIR) / "content/maps"))
        if (entry.path().extension() == ".tmx")
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    std::vector<std::string> names = {"map_teach.tmx", "map_reward_1.tmx", "map_reward_2.tmx",
                                      "map_reward_3.tmx"};
    for (int level = 1; level <= 500; ++level)
        names.push_back("map_" + std::to_string(level) + ".tmx");

    int guards = 0;
    for (const std::string& name : names) {
        std::string error;
        auto map = nv::TmxMap::loadFile((dir / name).string(), &error);
        ASSERT_TRUE(map.has_value()) << error;
        LevelMap level = readLevelMap(*map);
        const nv::ValueMap& player = level.groups[kGroupPlayer].at(0);
        // The hero starts one cell above its spawn, after the entrance step.
        Cell start{player.at("x").asInt() / 80, player.at("y").asInt() / 80 + 1};
        for (const nv::ValueMap& g : level.groups[kGroupEnemys]) {
            Cell guard{g.at("x").asInt() / 80, g.at("y").asInt() / 80};
            std::vector<Cell> walk = shortestWalk(level.grid, start, guard);
            ASSERT_FALSE(walk.empty()) << name;
            Cell stuck = tapAlong(level.grid, walk);
            EXPECT_EQ(stuck, guard)
                << name << ": no tap gets the hero on from (" << stuck.row << ", " << stuck.col
                << ") toward the guard at (" << guard.row << ", " << guard.col << ")";
            ++guards;
        }
    }
    EXPECT_GT(guards, 3000);
}

}  // namespace
