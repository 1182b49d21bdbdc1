// The hero's entrance, cover pieces and the floor's connectivity (MapGenBuilder.h).
#include <algorithm>
#include <cstdlib>

#include "MapGenBuilder.h"
#include "MapGenReach.h"
#include "MapGenTiles.h"

namespace mapgen {

bool Builder::placeSpawn() {
    // The level walks the hero one cell up at the start, so the cell above must be free.
    int best = -1, bestScore = 1 << 30;
    for (int x = 1; x < p_.width - 1; ++x) {
        if (!p_.isFloor(x, 1) || !p_.isFloor(x, 2)) continue;
        int score = std::abs(2 * x - (p_.width - 1)) * 4 + rng_.below(6);
        if (score < bestScore) bestScore = score, best = x;
    }
    if (best < 0) return false;
    p_.spawnX = p_.doorX = best;
    p_.spawnY = p_.doorY = 1;
    for (int x = best - 1; x <= best + 1; ++x)
        for (int y = 1; y <= 3; ++y) markKeep(x, y);
    return true;
}

void Builder::cover(int perMille) {
    for (const Rect& room : rooms_) {
        int budget = room.area() * perMille;
        int pieces = budget / 1000 + (rng_.below(1000) < budget % 1000 ? 1 : 0);
        for (int tries = 0; pieces > 0 && tries < 40; ++tries) {
            Cells cells = coverShape(room);
            if (cells.empty()) continue;
            bool ok = true;
            for (auto [x, y] : cells)
                ok = ok && room.contains(x, y) && p_.isFloor(x, y) && !keep(x, y);
            if (!ok || !ringIsOpen(cells, Cell::Cover)) continue;
            for (auto [x, y] : cells) p_.set(x, y, Cell::Cover);
            if (!connected()) {
                for (auto [x, y] : cells) p_.set(x, y, Cell::Floor);
                continue;
            }
            int tile = outdoorAt(cells[0].first, cells[0].second)
                           ? (rng_.chance(600) ? kTileHedge : kTileCrates)
                           : (rng_.chance(300) ? kTileCabinet : kTileCrates);
            for (auto [x, y] : cells) p_.tile(x, y) = tile;
            --pieces;
        }
    }
}

bool Builder::putCover(int x, int y, int tile) {
    if (!p_.isFloor(x, y) || keep(x, y)) return false;
    // Counted in pieces, not as one: a band is laid out before the doorways join it to
    // the rest, and a piece of cover must not cut a band in two.
    int before = floorPieces();
    p_.set(x, y, Cell::Cover);
    if (floorPieces() > before) {
        p_.set(x, y, Cell::Floor);
        return false;
    }
    p_.tile(x, y) = tile;
    return true;
}

// Cover as a level designer sets it: mostly a row of crates or a cabinet along one of the
// room's walls, otherwise an island (a crate, a stack or an L) in a larger room, clear of
// the walls so that it can be walked round.
Cells Builder::coverShape(const Rect& room) {
    Cells cells;
    if (room.w() >= 5 && room.h() >= 5 && rng_.chance(400)) {
        int w = rng_.range(1, 2), h = rng_.range(1, 2);
        int x = rng_.range(room.x0 + 1, room.x1 - w);
        int y = rng_.range(room.y0 + 1, room.y1 - h);
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) cells.push_back({x + i, y + j});
        if (cells.size() == 4 && rng_.chance(400)) cells.erase(cells.begin() + rng_.below(4));
        return cells;
    }
    int side = rng_.below(4);  // left, right, bottom, top wall
    bool upright = side < 2;
    int span = upright ? room.h() : room.w();
    int len = std::min(rng_.range(1, 3), span - 1);
    if (len < 1) return cells;
    int along = rng_.range(upright ? room.y0 : room.x0, (upright ? room.y1 : room.x1) - len + 1);
    int across = side == 0 ? room.x0 : side == 1 ? room.x1 : side == 2 ? room.y0 : room.y1;
    for (int i = 0; i < len; ++i)
        cells.push_back(upright ? std::make_pair(across, along + i)
                                : std::make_pair(along + i, across));
    return cells;
}

// True when the cells are free floor not kept clear, and no cell around them is of the
// given kind (for Wall: is anything but floor), so pieces never merge into a maze.
bool Builder::ringIsOpen(const Cells& cells, Cell kind) const {
    for (auto [x, y] : cells) {
        if (!p_.inside(x, y) || !p_.isFloor(x, y) || keep(x, y)) return false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int nx = x + dx, ny = y + dy;
                if (std::find(cells.begin(), cells.end(), std::make_pair(nx, ny)) != cells.end())
                    continue;
                Cell c = p_.at(nx, ny);
                if (c == kind || (kind == Cell::Wall && c != Cell::Floor)) return false;
            }
    }
    return true;
}

void Builder::sealUnreachable() {
    Reach reach(collisionGrid(p_), p_.spawnX, p_.spawnY);
    for (int x = 0; x < p_.width; ++x)
        for (int y = 0; y < p_.height; ++y)
            if (p_.isFloor(x, y) && !reach.reached(x, y)) p_.set(x, y, Cell::Wall);
}

int Builder::floorPieces() const {
    std::vector<uint8_t> seen(p_.width * p_.height, 0);
    std::vector<std::pair<int, int>> stack;
    int pieces = 0;
    for (int sx = 0; sx < p_.width; ++sx)
        for (int sy = 0; sy < p_.height; ++sy) {
            if (!p_.isFloor(sx, sy) || seen[sx * p_.height + sy]) continue;
            ++pieces;
            seen[sx * p_.height + sy] = 1;
            stack.push_back({sx, sy});
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                for (int d = 0; d < 4; ++d) {
                    int nx = x + kStepX[d], ny = y + kStepY[d];
                    if (!p_.isFloor(nx, ny) || seen[nx * p_.height + ny]) continue;
                    seen[nx * p_.height + ny] = 1;
                    stack.push_back({nx, ny});
                }
            }
        }
    return pieces;
}

// All floor cells form one 4-connected piece (a diagonal move needs both corners free, so
// this is exactly the hero's reachability).
bool Builder::connected() const {
    return floorPieces() <= 1;
}

}  // namespace mapgen
