// The game's finders against the literal sorted-list search on many random grids: walls,
// passable cells of other values, unreachable and enclosed destinations, start equal to
// destination, starts on walls, and large grids that hit the expansion limit. Paths must
// agree element for element.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "level/path/BFSAPath.h"
#include "level/path/BFSAstarPath.h"
#include "level/path/BFSPointXY.h"
#include "tests/support/LiteralAstar.h"

namespace {

struct Case {
    CollisionGrid grid;
    int sr, sc, er, ec;
};

std::string describe(const Case& c) {
    std::string s = "from " + std::to_string(c.sr) + "," + std::to_string(c.sc) + " to " +
                    std::to_string(c.er) + "," + std::to_string(c.ec) + " grid\n";
    for (const auto& row : c.grid) {
        for (int v : row) s += char('0' + v);
        s += '\n';
    }
    return s;
}

// A random grid of the given size; `wallShare` of the cells are walls and a few hold
// other passable values.
CollisionGrid randomGrid(std::mt19937& rng, int rows, int cols, double wallShare) {
    std::uniform_real_distribution<double> u(0, 1);
    CollisionGrid g(rows, std::vector<int32_t>(cols, 0));
    for (auto& row : g) {
        for (auto& v : row) {
            double x = u(rng);
            v = x < wallShare ? 1 : x < wallShare + 0.06 ? int32_t(2 + rng() % 7) : 0;
        }
    }
    return g;
}

// Walls all around (r, c), so the cell cannot be reached.
void enclose(CollisionGrid& g, int r, int c) {
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            int rr = r + dr, cc = c + dc;
            if ((dr || dc) && rr >= 0 && rr < int(g.size()) && cc >= 0 && cc < int(g[0].size()))
                g[rr][cc] = 1;
        }
}

Case randomCase(std::mt19937& rng, bool large) {
    int rows = large ? 30 + int(rng() % 20) : 1 + int(rng() % 16);
    int cols = large ? 35 + int(rng() % 25) : 1 + int(rng() % 32);
    double walls = large ? 0.05 + (rng() % 20) / 100.0 : (rng() % 45) / 100.0;
    Case c{randomGrid(rng, rows, cols, walls), int(rng() % rows), int(rng() % cols),
           int(rng() % rows), int(rng() % cols)};
    switch (rng() % 8) {
        case 0:  // start is destination
            c.er = c.sr, c.ec = c.sc;
            break;
        case 1:  // destination walled in
            enclose(c.grid, c.er, c.ec);
            c.grid[c.er][c.ec] = 0;
            break;
        case 2:  // destination outside the grid
            c.er = -1 + int(rng() % (rows + 2)), c.ec = -1;
            break;
        default:
            break;
    }
    // Mostly free start and destination, as in play; the rest keep whatever they hold.
    if (rng() % 4 != 0) c.grid[c.sr][c.sc] = 0;
    if (c.er >= 0 && c.er < rows && c.ec >= 0 && c.ec < cols && rng() % 4 != 0)
        c.grid[c.er][c.ec] = 0;
    return c;
}

void expectSame(const std::vector<_NODE>& got, const literal::Result& want, const Case& c) {
    ASSERT_EQ(got.size(), want.path.size()) << describe(c);
    for (size_t i = 0; i < got.size(); ++i) {
        const literal::Node& w = want.path[i];
        EXPECT_EQ(got[i], (_NODE{w.row, w.col, w.g, w.f, w.dir})) << "element " << i << "\n"
                                                                  << describe(c);
    }
    // Independent of the oracle: each element's dir is the step to the element before it.
    if (got.size() < 2) return;
    for (size_t i = 1; i < got.size(); ++i) {
        EXPECT_EQ(BFSAstarPath::getMoveDir(got[i].row, got[i].col, got[i - 1]), got[i].dir)
            << "element " << i << "\n"
            << describe(c);
    }
}

struct Tally {
    int found = 0, empty = 0, limit = 0, sameCell = 0;
};

void compareAll(literal::Finder finder, int cases, int largeCases, Tally& tally) {
    std::mt19937 rng(finder == literal::Finder::Hero    ? 11
                     : finder == literal::Finder::Enemy ? 23
                                                        : 37);
    literal::Search oracle;
    std::vector<_NODE> path;
    for (int i = 0; i < cases + largeCases; ++i) {
        Case c = randomCase(rng, i >= cases);
        if (finder == literal::Finder::Point && c.er < 0) c.er = 0;
        literal::Result want = oracle.run(finder, c.sr, c.sc, c.er, c.ec, c.grid);
        switch (finder) {
            case literal::Finder::Hero:
                BFSAstarPath::getInstance()->seach_DFS_A(c.sr, c.sc, c.er, c.ec, c.grid, path);
                break;
            case literal::Finder::Enemy:
                BFSAPath::getInstance()->seach_DFS_A(c.sr, c.sc, c.er, c.ec, c.grid, path);
                break;
            case literal::Finder::Point:
                BFSPointXY::getInstance()->seach_DFS_A(c.sr, c.sc, c.er, c.ec, c.grid, path);
                break;
        }
        expectSame(path, want, c);
        if (::testing::Test::HasFailure()) return;
        tally.found += !want.path.empty();
        tally.empty += want.path.empty();
        tally.limit += want.hitLimit;
        tally.sameCell += c.sr == c.er && c.sc == c.ec;
    }
}

TEST(PathCompare, HeroFinderMatchesSortedListSearch) {
    Tally t;
    compareAll(literal::Finder::Hero, 1500, 15, t);
    // Every kind of case must actually occur, or agreement proves little.
    EXPECT_GT(t.found, 400);
    EXPECT_GT(t.empty, 400);
    EXPECT_GT(t.limit, 20);
    EXPECT_GT(t.sameCell, 100);
}

TEST(PathCompare, EnemyFinderMatchesSortedListSearch) {
    Tally t;
    compareAll(literal::Finder::Enemy, 1200, 10, t);
    EXPECT_GT(t.found, 400);
    EXPECT_GT(t.empty, 400);
    EXPECT_GT(t.limit, 20);
}

TEST(PathCompare, PointFinderMatchesSortedListSearch) {
    Tally t;
    compareAll(literal::Finder::Point, 2000, 10, t);
    EXPECT_GT(t.found, 1000);
    EXPECT_GT(t.empty, 200);
}

}  // namespace
