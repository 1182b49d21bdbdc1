// The search loop and path reconstruction shared by the three grid path finders.
#include "level/path/GridPathFinder.h"

#include <bit>

#include "engine/core/Log.h"

bool GridPathFinder::checkCanMove(int row, int col, const CollisionGrid& grid) {
    // Each row's own size is the bound, so a ragged grid can never be read past its end.
    return row >= 0 && row < int(grid.size()) && col >= 0 && col < int(grid[row].size()) &&
           grid[row][col] == 0;
}

bool GridPathFinder::begin(int sr, int sc, int er, int ec, const CollisionGrid& grid) {
    startRow = sr;
    startCol = sc;
    endRow = er;
    endCol = ec;
    lastSteps = 0;
    rowMax = int(grid.size());
    colMax = rowMax > 0 ? int(grid[0].size()) : 0;
    for (int r = 1; r < rowMax; ++r) {
        if (int(grid[r].size()) != colMax) {
            NVLOGE("path search: collision grid row %d holds %zu cells, row 0 holds %d", r,
                   grid[r].size(), colMax);
            return false;
        }
    }
    return true;
}

bool GridPathFinder::beginToDestination(int sr, int sc, int er, int ec, const CollisionGrid& grid,
                                        std::vector<_NODE>& path) {
    path.clear();
    if (!begin(sr, sc, er, ec, grid)) return false;
    if (!checkCanMove(er, ec, grid)) return false;
    rebuildClosed(grid);
    return true;
}

namespace {
// One row of the closed grid from one row of the collision grid. The two never overlap;
// saying so spares a reload of the input after every byte stored.
void markWalls(const int32_t* __restrict in, uint8_t* __restrict out, int count) {
    for (int c = 0; c < count; ++c) out[c] = uint8_t(in[c] == 1);
}
}  // namespace

void GridPathFinder::rebuildClosed(const CollisionGrid& grid) {
    // Sizes in locals: the byte stores below could otherwise alias them and force a reload
    // per cell.
    const int rows = rowMax, cols = colMax, stride = cols + 2;
    closed_.assign(std::size_t(rows + 2) * std::size_t(stride), 1);
    uint8_t* out = closed_.data() + stride + 1;
    for (int r = 0; r < rows; ++r, out += stride) markWalls(grid[std::size_t(r)].data(), out, cols);
    // Old parent records need no clearing: only records written by this search are followed.
    parent_.resize(closed_.size());
}

_NODE GridPathFinder::destinationNode() const {
    return {endRow, endCol, lastSteps, lastSteps, 0};
}

int GridPathFinder::runSearch(const StepTables& steps, std::vector<_NODE>* firstStep) {
    if (!inside(startRow, startCol)) {
        NVLOGE("path search: start cell (%d, %d) lies outside the %d x %d collision grid", startRow,
               startCol, rowMax, colMax);
        return 0;
    }
    return steps.fx45 ? searchLoop<true>(steps, firstStep) : searchLoop<false>(steps, firstStep);
}

template <bool Diagonal>
GridPathFinder::StepLayout GridPathFinder::layOutSteps(const StepTables& steps) const {
    const int stride = colMax + 2;
    StepLayout out{};
    for (int k = 0; k < 4; ++k) {
        out.dRow[k] = steps.fx[k];
        out.dCol[k] = steps.fy[k];
        out.offset[k] = out.dRow[k] * stride + out.dCol[k];
    }
    // The corner cells of a diagonal are orthogonal steps (checked where the tables are
    // defined), so their test is already in the orthogonal bits.
    if constexpr (Diagonal) {
        for (int k = 0; k < 4; ++k) {
            out.dRow[4 + k] = steps.fx45[k][0];
            out.dCol[4 + k] = steps.fy45[k][0];
            out.offset[4 + k] = out.dRow[4 + k] * stride + out.dCol[4 + k];
            for (int j = 1; j < 3; ++j)
                out.cornerBits[k] |= 1u
                                     << orthogonalStepOf(steps, steps.fx45[k][j], steps.fy45[k][j]);
        }
    }
    return out;
}

template <bool Diagonal>
unsigned GridPathFinder::openSteps(const uint8_t* closed, int cell, const StepLayout& steps) {
    // Queuing closes nothing, so testing every step before queuing any gives the same
    // answers as testing each just before its turn, and one unpredictable branch per queued
    // cell instead of one per step.
    unsigned open = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) open |= unsigned(closed[cell + steps.offset[k]] == 0) << k;
    if constexpr (Diagonal) {
        // No corner cutting: both corner cells must be open too, and a corner that was
        // already expanded blocks the diagonal just as a wall does.
        const unsigned orthogonal = open;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const bool free = closed[cell + steps.offset[4 + k]] == 0 &&
                              (orthogonal & steps.cornerBits[k]) == steps.cornerBits[k];
            open |= unsigned(free) << (4 + k);
        }
    }
    return open;
}

template <bool Diagonal>
int GridPathFinder::searchLoop(const StepTables& tables, std::vector<_NODE>* firstStep) {
    const StepLayout steps = layOutSteps<Diagonal>(tables);
    const int endCell = inside(endRow, endCol) ? cellIndex(endRow, endCol) : -1;
    const int startCell = cellIndex(startRow, startCol);
    uint8_t* const closed = closed_.data();
    _NODE* const parent = parent_.data();

    closed[startCell] = 1;
    open_.clear();
    open_.push({startRow, startCol, 0, weightH(startRow, startCol), 0}, startCell);
    int expanded = 0;
    while (!open_.empty()) {
        if (expanded >= kMaxExpansions) return 0;
        const PathOpenList::Entry e = open_.pop();
        // A cell can be queued several times; a taken entry is expanded even when its cell
        // was closed by an earlier copy, as the sorted list did.
        closed[e.cell] = 1;
        if (e.cell == endCell) return firstStep ? 0 : e.node.g;
        ++expanded;

        unsigned open = openSteps<Diagonal>(closed, e.cell, steps);
        const _NODE& from = e.node;
        const int g = from.g + 1;
        const bool queuedAny = open != 0;
        while (open != 0) {
            const int k = std::countr_zero(open);  // steps in index order
            open &= open - 1;
            const int cell = e.cell + steps.offset[k];
            const int row = from.row + steps.dRow[k], col = from.col + steps.dCol[k];
            open_.push({row, col, g, g + weightH(row, col), k}, cell);
            parent[cell] = {from.row, from.col, from.g, from.f, k};
        }
        if (firstStep && queuedAny) {
            firstStep->push_back(open_.front().node);
            return 0;
        }
    }
    return 0;
}

void GridPathFinder::print(_NODE node, std::vector<_NODE>& path) {
    // A chain of the last search visits each cell at most once; the cap and the range test
    // only matter for a node that did not come from it.
    const std::size_t cells = std::size_t(rowMax) * std::size_t(colMax);
    for (std::size_t n = 0; n <= cells; ++n) {
        path.push_back(node);
        if (node.row == startRow && node.col == startCol) return;
        if (!inside(node.row, node.col)) return;
        const std::size_t cell = std::size_t(cellIndex(node.row, node.col));
        if (cell >= parent_.size()) return;
        node = parent_[cell];
    }
}

void GridPathFinder::getMinLinkPath(std::vector<_NODE>& path) {
    path.clear();
    if (lastSteps > 0) print(destinationNode(), path);
}
