// The three finders on small hand-made maps: refusals, corner cutting, tie order, the
// smoothing pass, the expansion limit and bad input.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "level/path/BFSAPath.h"
#include "level/path/BFSAstarPath.h"
#include "level/path/BFSPointXY.h"

namespace {

// A map drawn as on screen: the first line is the top (highest col), characters run along
// rows. '.' floor, '#' wall, a digit that value.
CollisionGrid mapOf(const std::vector<std::string>& picture) {
    const int height = int(picture.size()), width = int(picture[0].size());
    CollisionGrid g(width, std::vector<int32_t>(height, 0));
    for (int col = 0; col < height; ++col) {
        for (int row = 0; row < width; ++row) {
            char ch = picture[height - 1 - col][row];
            g[row][col] = ch == '.' ? 0 : ch == '#' ? 1 : ch - '0';
        }
    }
    return g;
}

CollisionGrid openMap(int rows, int cols) {
    return CollisionGrid(rows, std::vector<int32_t>(cols, 0));
}

std::vector<_NODE> heroPath(int sr, int sc, int er, int ec, const CollisionGrid& g) {
    std::vector<_NODE> path;
    BFSAstarPath::getInstance()->seach_DFS_A(sr, sc, er, ec, g, path);
    return path;
}

std::vector<_NODE> enemyPath(int sr, int sc, int er, int ec, const CollisionGrid& g) {
    std::vector<_NODE> path;
    BFSAPath::getInstance()->seach_DFS_A(sr, sc, er, ec, g, path);
    return path;
}

std::vector<_NODE> pointOf(int sr, int sc, int er, int ec, const CollisionGrid& g) {
    std::vector<_NODE> path;
    BFSPointXY::getInstance()->seach_DFS_A(sr, sc, er, ec, g, path);
    return path;
}

// Counts error lines while alive.
struct ErrorLines {
    std::vector<std::string> lines;
    ErrorLines() {
        nv::setLogSink([this](nv::LogLevel level, const std::string& line) {
            if (level == nv::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLines() { nv::setLogSink(nullptr); }
};

TEST(PathFinder, TapOnOwnCellGivesEmptyPath) {
    CollisionGrid g = openMap(5, 5);
    EXPECT_TRUE(heroPath(2, 2, 2, 2, g).empty());
    EXPECT_TRUE(enemyPath(2, 2, 2, 2, g).empty());
}

TEST(PathFinder, NonZeroDestinationIsRefusedButSuchCellsAreCrossed) {
    for (int value : {1, 2, 5}) {
        CollisionGrid g = openMap(5, 5);
        g[4][4] = value;
        EXPECT_TRUE(heroPath(0, 0, 4, 4, g).empty()) << value;
        EXPECT_TRUE(enemyPath(0, 0, 4, 4, g).empty()) << value;
    }
    // The only way from one end to the other runs over cells holding 2.
    CollisionGrid corridor = mapOf({
        "#####",
        ".222.",
        "#####",
    });
    EXPECT_EQ(heroPath(0, 1, 4, 1, corridor).size(), 5u);
    EXPECT_EQ(enemyPath(0, 1, 4, 1, corridor).size(), 5u);
}

TEST(PathFinder, DestinationOutsideTheGridGivesEmptyPath) {
    CollisionGrid g = openMap(4, 4);
    for (auto [r, c] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}}) {
        EXPECT_TRUE(heroPath(1, 1, r, c, g).empty());
        EXPECT_TRUE(enemyPath(1, 1, r, c, g).empty());
    }
    EXPECT_TRUE(heroPath(0, 0, 0, 0, CollisionGrid{}).empty());
}

TEST(PathFinder, DiagonalBetweenWallsIsNeverTaken) {
    // From (2,2) to (3,3) with one corner cell walled: the walk goes round the other corner.
    struct Case {
        int wallRow, wallCol, viaRow, viaCol;
    } cases[] = {{3, 2, 2, 3}, {2, 3, 3, 2}};
    for (const Case& c : cases) {
        CollisionGrid g = openMap(5, 5);
        g[c.wallRow][c.wallCol] = 1;
        std::vector<_NODE> path = heroPath(2, 2, 3, 3, g);
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[1].row, c.viaRow);
        EXPECT_EQ(path[1].col, c.viaCol);
    }
    // Both corners walled: no way at all.
    CollisionGrid g = openMap(5, 5);
    g[3][2] = g[2][3] = 1;
    g[2][1] = g[1][2] = g[1][1] = 1;
    g[1][3] = g[3][1] = 1;
    EXPECT_TRUE(heroPath(2, 2, 3, 3, g).empty());
}

TEST(PathFinder, StraightCorridorGivesOneElementPerCell) {
    CollisionGrid g = mapOf({"......"});
    std::vector<_NODE> path = heroPath(0, 0, 5, 0, g);
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path[0], (_NODE{5, 0, 5, 5, 0}));
    for (int k = 1; k < 6; ++k) {
        // Parent records: own g, f = g + distance left, step right toward the destination.
        EXPECT_EQ(path[k], (_NODE{5 - k, 0, 5 - k, 5, 1})) << k;
    }
    std::vector<_NODE> down = enemyPath(0, 5, 0, 0, mapOf({".", ".", ".", ".", ".", "."}));
    ASSERT_EQ(down.size(), 6u);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(down[k].dir, 2);
}

TEST(PathFinder, SmoothingTurnsStaircaseIntoDiagonalRun) {
    // Start (0,0), then right, up, right, up to the destination (2,2).
    const std::vector<_NODE> stairs = {
        {2, 2, 4, 4, 0}, {2, 1, 3, 4, 3}, {1, 1, 2, 4, 1}, {1, 0, 1, 4, 3}, {0, 0, 0, 4, 1}};
    std::vector<_NODE> path = stairs;
    BFSAstarPath::Optimize45MinPath(openMap(3, 3), path);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], stairs[0]);
    EXPECT_EQ(path[1], (_NODE{1, 1, 2, 4, 6}));
    EXPECT_EQ(path[2], (_NODE{0, 0, 0, 4, 6}));

    // A corner holding any non-zero value keeps that stair: only the upper one is joined.
    CollisionGrid g = openMap(3, 3);
    g[0][1] = 2;
    path = stairs;
    BFSAstarPath::Optimize45MinPath(g, path);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], stairs[0]);
    EXPECT_EQ(path[1], stairs[1]);
    EXPECT_EQ(path[2], (_NODE{1, 0, 1, 4, 6}));
    EXPECT_EQ(path[3], stairs[4]);

    // Paths too short to smooth are left alone.
    path = {stairs[0], stairs[1]};
    BFSAstarPath::Optimize45MinPath(openMap(3, 3), path);
    EXPECT_EQ(path.size(), 2u);
}

TEST(PathFinder, SmoothingCutsTheCornerOfATurnButKeepsStraightRuns) {
    // Two steps right, then two up: cells two apart in a straight line are not joined, the
    // turn in the middle becomes one diagonal step.
    std::vector<_NODE> path = {
        {2, 2, 4, 4, 0}, {2, 1, 3, 4, 3}, {2, 0, 2, 4, 3}, {1, 0, 1, 4, 1}, {0, 0, 0, 4, 1}};
    BFSAstarPath::Optimize45MinPath(openMap(3, 3), path);
    const std::vector<_NODE> want = {
        {2, 2, 4, 4, 0}, {2, 1, 3, 4, 3}, {1, 0, 1, 4, 6}, {0, 0, 0, 4, 1}};
    EXPECT_EQ(path, want);
}

TEST(PathFinder, EqualCostsGoToTheEntryQueuedFirst) {
    // From (0,0) to (1,1): right is queued before up and expanded first, then up queues the
    // destination again and becomes its parent, since the last queuer writes the record.
    std::vector<_NODE> path = enemyPath(0, 0, 1, 1, openMap(2, 2));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], (_NODE{1, 1, 2, 2, 0}));
    EXPECT_EQ(path[1], (_NODE{0, 1, 1, 2, 1}));
    EXPECT_EQ(path[2], (_NODE{0, 0, 0, 2, 3}));
}

TEST(PathFinder, FreeNeighbourOfTappedWallIsNearestToHeroWithTiesInDirectionOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // 5 x 5, the tapped wall at (2,2)
        int heroRow, heroCol;
        _NODE want;
    } cases[] = {
        {"diagonal nearest", {".....", ".....", "..#..", ".....", "....."}, 0, 0, {1, 1, 1, 3, 5}},
        {"left before down", {".....", ".....", "..#..", ".#...", "....."}, 0, 0, {1, 2, 1, 4, 0}},
        {"down when left is a wall",
         {".....", ".....", ".##..", ".#...", "....."},
         0,
         0,
         {2, 1, 1, 4, 2}},
        {"no corner cutting", {".....", ".....", "..##.", ".....", "....."}, 4, 4, {2, 3, 1, 4, 3}},
        {"other values pass", {".....", ".....", ".2#..", ".#...", "....."}, 0, 0, {1, 2, 1, 4, 0}},
    };
    for (const Case& c : cases) {
        std::vector<_NODE> got = pointOf(2, 2, c.heroRow, c.heroCol, mapOf(c.picture));
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0], c.want) << c.name;
    }
}

TEST(PathFinder, WallSurroundedByWallsHasNoFreeNeighbour) {
    CollisionGrid g = mapOf({
        ".....",
        ".###.",
        ".###.",
        ".###.",
        ".....",
    });
    EXPECT_TRUE(pointOf(2, 2, 0, 0, g).empty());
    // Walls on the grid's edge count as no neighbour as well.
    EXPECT_TRUE(pointOf(0, 0, 3, 3, mapOf({"#.", "##"})).empty());
    EXPECT_EQ(pointOf(0, 0, 3, 3, mapOf({".#", "##"})).size(), 1u);
}

TEST(PathFinder, MoveDirNamesEachOfTheEightSteps) {
    const int steps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int k = 0; k < 8; ++k) {
        _NODE next{5 + steps[k][0], 5 + steps[k][1], 0, 0, 0};
        EXPECT_EQ(BFSAstarPath::getMoveDir(5, 5, next), k);
    }
    for (auto [r, c] : {std::pair{5, 5}, {7, 5}, {5, 3}, {7, 7}, {6, 7}}) {
        _NODE next{r, c, 0, 0, 0};
        EXPECT_EQ(BFSAstarPath::getMoveDir(5, 5, next), -1) << r << "," << c;
    }
}

// Whether (er, ec) can be reached from (sr, sc) at all, moving orthogonally over non-walls.
bool reachable(const CollisionGrid& g, int sr, int sc, int er, int ec) {
    std::vector<std::vector<bool>> seen(g.size(), std::vector<bool>(g[0].size(), false));
    std::deque<std::pair<int, int>> todo{{sr, sc}};
    seen[sr][sc] = true;
    while (!todo.empty()) {
        auto [r, c] = todo.front();
        todo.pop_front();
        if (r == er && c == ec) return true;
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int nr = r + dr, nc = c + dc;
            if (nr < 0 || nc < 0 || nr >= int(g.size()) || nc >= int(g[0].size())) continue;
            if (seen[nr][nc] || g[nr][nc] == 1) continue;
            seen[nr][nc] = true;
            todo.push_back({nr, nc});
        }
    }
    return false;
}

TEST(PathFinder, DestinationNotTakenWithinTheExpansionLimitGivesEmptyPath) {
    // A long wall with one gap at the far end: the search floods the near side, more than
    // a thousand cells, before it would go round.
    CollisionGrid g = openMap(60, 60);
    for (int col = 0; col < 59; ++col) g[30][col] = 1;
    ASSERT_TRUE(reachable(g, 0, 0, 31, 0));
    EXPECT_TRUE(heroPath(0, 0, 31, 0, g).empty());
    EXPECT_TRUE(enemyPath(0, 0, 31, 0, g).empty());
    // A nearer destination on the same grid is found.
    EXPECT_FALSE(heroPath(0, 0, 29, 0, g).empty());
    EXPECT_FALSE(enemyPath(0, 0, 29, 0, g).empty());
}

TEST(PathFinder, MinLinkPathIsTheLastSearchUnsmoothed) {
    CollisionGrid g = openMap(6, 6);
    g[1][0] = g[1][1] = g[1][2] = 1;  // forces a turn, so smoothing has work to do
    BFSAstarPath* finder = BFSAstarPath::getInstance();
    std::vector<_NODE> smoothed, raw;
    finder->seach_DFS_A(0, 0, 4, 1, g, smoothed);
    finder->getMinLinkPath(raw);
    ASSERT_GE(raw.size(), smoothed.size());
    EXPECT_EQ(raw.front(), smoothed.front());
    EXPECT_EQ(raw.back().row, 0);
    EXPECT_EQ(raw.back().col, 0);
    std::vector<_NODE> again = raw;
    BFSAstarPath::Optimize45MinPath(g, again);
    EXPECT_EQ(again, smoothed);

    finder->seach_DFS_A(0, 0, 1, 1, g, smoothed);  // a wall: refused
    finder->getMinLinkPath(raw);
    EXPECT_TRUE(raw.empty());
}

TEST(PathFinder, BadGridOrStartIsLoggedOnceAndGivesEmptyPath) {
    CollisionGrid ragged = openMap(4, 4);
    ragged[2].resize(2);
    CollisionGrid fine = openMap(4, 4);
    struct Case {
        const char* name;
        const CollisionGrid* grid;
        int sr, sc;
    } cases[] = {{"ragged", &ragged, 0, 0},
                 {"start outside", &fine, -1, 0},
                 {"start past the end", &fine, 0, 4}};
    for (const Case& c : cases) {
        for (int finder = 0; finder < 3; ++finder) {
            ErrorLines errors;
            std::vector<_NODE> path{{9, 9, 9, 9, 9}};
            if (finder == 0)
                BFSAstarPath::getInstance()->seach_DFS_A(c.sr, c.sc, 3, 3, *c.grid, path);
            if (finder == 1) BFSAPath::getInstance()->seach_DFS_A(c.sr, c.sc, 3, 3, *c.grid, path);
            if (finder == 2)
                BFSPointXY::getInstance()->seach_DFS_A(c.sr, c.sc, 3, 3, *c.grid, path);
            EXPECT_TRUE(path.empty()) << c.name << " finder " << finder;
            EXPECT_EQ(errors.lines.size(), 1u) << c.name << " finder " << finder;
        }
    }
}

TEST(PathFinder, EnemyMovesOnlyOrthogonally) {
    std::vector<_NODE> path = enemyPath(0, 0, 3, 3, openMap(5, 5));
    ASSERT_EQ(path.size(), 7u);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i].dir, 4);
    EXPECT_EQ(heroPath(0, 0, 3, 3, openMap(5, 5)).size(), 4u);
}

}  // namespace
