// The element of every path and of the parent grid, the collision grid type the finders
// read, and the eight step directions shared by the finders, the hero and the path arrows.
#pragma once

#include <cstdint>
#include <vector>

// One path cell. In a path (destination first, start last) every element after the first
// is the parent record of the element before it: its `dir` is the step that leaves this
// cell toward the previous element, and `g`/`f` are its own search values.
struct _NODE {
    int32_t row = 0;  // x index of the cell
    int32_t col = 0;  // y index of the cell, 0 at the bottom
    int32_t g = 0;    // steps from the search start
    int32_t f = 0;    // g plus the Manhattan distance to the destination
    int32_t dir = 0;  // direction index 0..7
    bool operator==(const _NODE&) const = default;
};

// grid[row][col]: 0 floor, 1 wall, other positive values passable but never a destination.
using CollisionGrid = std::vector<std::vector<int32_t>>;
