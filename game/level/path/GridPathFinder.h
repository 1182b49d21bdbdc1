// What the three grid path finders share: the search state kept between searches (grid
// size, start, destination, closed and parent grids, open list), the search loop, path
// reconstruction and the distance estimate. Each finder supplies its own step tables.
#pragma once

#include <cstdint>
#include <vector>

#include "level/path/PathNode.h"
#include "level/path/PathOpenList.h"

class GridPathFinder {
public:
    GridPathFinder(const GridPathFinder&) = delete;
    GridPathFinder& operator=(const GridPathFinder&) = delete;

    // A search gives up after this many expansions, even when a route exists.
    static constexpr int kMaxExpansions = 1000;

    // True when the cell lies inside the grid and holds 0 (free floor).
    static bool checkCanMove(int row, int col, const CollisionGrid& grid);
    // Manhattan distance from the cell to the last destination: the estimate added to `g`.
    int weightH(int row, int col) const {
        const int dr = row - endRow, dc = col - endCol;
        return (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
    }
    // Appends `node`, then the parent records of the cells after it, up to the start cell.
    void print(_NODE node, std::vector<_NODE>& path);
    // Rebuilds the last search's unsmoothed path into `path` (empty when it found none).
    void getMinLinkPath(std::vector<_NODE>& path);

protected:
    // Step tables of one finder: orthogonal steps 0..3, and, for the finders that move
    // diagonally, rows of three offsets (diagonal cell, then its two corner cells) for 4..7.
    struct StepTables {
        const int* fx;
        const int* fy;
        const int (*fx45)[3];  // null: no diagonal steps
        const int (*fy45)[3];
    };

    // Index of the orthogonal step (dx, dy) in the tables, -1 when it is none of them.
    static constexpr int orthogonalStepOf(const int* fx, const int* fy, int dx, int dy) {
        for (int k = 0; k < 4; ++k)
            if (fx[k] == dx && fy[k] == dy) return k;
        return -1;
    }
    static constexpr int orthogonalStepOf(const StepTables& t, int dx, int dy) {
        return orthogonalStepOf(t.fx, t.fy, dx, dy);
    }
    // True when the two corner cells of every diagonal step are orthogonal steps, which
    // the search loop relies on.
    static constexpr bool cornersAreOrthogonalSteps(const int* fx, const int* fy,
                                                    const int (*fx45)[3], const int (*fy45)[3]) {
        for (int k = 0; k < 4; ++k)
            for (int j = 1; j < 3; ++j)
                if (orthogonalStepOf(fx, fy, fx45[k][j], fy45[k][j]) < 0) return false;
        return true;
    }

    // The open list takes the most one search can queue (the start cell and up to eight
    // steps per expansion) at once, so a long session's footprint does not creep up as the
    // odd wider search comes along.
    GridPathFinder() { open_.reserve(1 + 8 * kMaxExpansions); }
    ~GridPathFinder() = default;

    // Stores start and destination and takes the grid's size. False (logged) for a ragged
    // grid or a start outside it: no search can run then.
    bool begin(int startRow, int startCol, int endRow, int endCol, const CollisionGrid& grid);
    // What a search to the destination starts with: `path` emptied, the grid checked and
    // its walls taken. False when no search can run (a ragged grid) or none can arrive:
    // any non-zero destination is refused, though such cells are crossed freely.
    bool beginToDestination(int startRow, int startCol, int endRow, int endCol,
                            const CollisionGrid& grid, std::vector<_NODE>& path);
    // Closed grid = the walls (value 1) of `grid`, framed by a border of closed cells so
    // that "inside the grid and not closed" is a single test.
    void rebuildClosed(const CollisionGrid& grid);
    // The search loop. Returns the step count of the path found, 0 for none. With
    // `firstStep` set, stops after the first expansion that queues a cell and writes the
    // best queued entry there instead of searching on to the destination.
    int runSearch(const StepTables& steps, std::vector<_NODE>* firstStep);
    // The destination element that starts a path: `dir` 0, `g` and `f` the step count.
    _NODE destinationNode() const;

    int rowMax = 0;  // number of rows (the grid's outer size)
    int colMax = 0;  // number of columns (the size of the first row)
    int startRow = 0, startCol = 0;
    int endRow = 0, endCol = 0;
    int lastSteps = 0;  // step count found by the last search, 0 for none

private:
    int cellIndex(int row, int col) const { return (row + 1) * (colMax + 2) + col + 1; }
    bool inside(int row, int col) const {
        return row >= 0 && row < rowMax && col >= 0 && col < colMax;
    }
    // Each step k of a search as an offset in the framed closed grid (the frame makes every
    // neighbour of an inside cell addressable, and closed) and as a row/col change; for a
    // diagonal, cornerBits[k] names the orthogonal steps through its two corner cells.
    struct StepLayout {
        int offset[8], dRow[8], dCol[8];
        unsigned cornerBits[4];
    };
    template <bool Diagonal>
    StepLayout layOutSteps(const StepTables& steps) const;
    // Bit k set when step k from `cell` leads to a cell that is neither closed nor, for a
    // diagonal, past a closed corner.
    template <bool Diagonal>
    static unsigned openSteps(const uint8_t* closed, int cell, const StepLayout& steps);
    template <bool Diagonal>
    int searchLoop(const StepTables& tables, std::vector<_NODE>* firstStep);

    std::vector<uint8_t> closed_;  // 1 = wall, border or already expanded
    std::vector<_NODE> parent_;    // record written when the cell was last queued
    PathOpenList open_;
};
