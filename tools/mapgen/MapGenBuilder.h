// The generator's drawing board: carves floors, walls, doorways and cover into a plan,
// places the entrance and posts guards. The layout ideas (MapGenIdeas.h) and the reward maps
// are built from these steps; every choice comes from the generator's own random stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "MapGenPlan.h"
#include "MapGenRandom.h"

namespace mapgen {

struct Rect {
    int x0, y0, x1, y1;  // inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    int area() const { return w() * h(); }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

using Cells = std::vector<std::pair<int, int>>;

// Guards keep this far (in cells, squared) from the hero's entrance: seven cells, beyond the
// 3-cell reach of their light cones and the first cells of a patrol, so no level starts
// with the hero already seen or gives it no time to leave the entrance room.
constexpr int kSpawnClear2 = 49;

class Builder {
public:
    Builder(MapPlan& plan, Random& rng);

    MapPlan& plan() { return p_; }
    const MapPlan& plan() const { return p_; }
    Random& rng() { return rng_; }
    Rect interior() const { return {1, 1, p_.width - 2, p_.height - 2}; }

    // --- Rooms and walls (MapGenRooms.cpp) ---
    void carve(const Rect& r);
    void fill(const Rect& r, Cell c);
    // Binary space partition of r into rooms divided by one-cell walls, each wall with one
    // or two doorways, so every room is reachable. Rooms smaller than maxArea may stay whole.
    void partition(const Rect& r, int minSide, int maxArea, int stopChance);
    // A corridor running up one side of r with rooms opening onto it; returns its column.
    int spine(const Rect& r);
    // Free-standing wall pieces on open ground; each keeps a ring of floor around it.
    void yard(const Rect& r, int pieces);
    // Rows of pillars through a large room: lanes that guards patrol and the hero slips along.
    void pillars(const Rect& room, int spacing = 0);
    // Opens wall cell (x, y) as a doorway and keeps the cells on both sides of it free.
    void openDoorway(int x, int y, bool inHorizontalWall);
    void addRoom(const Rect& r) { rooms_.push_back(r); }
    const std::vector<Rect>& rooms() const { return rooms_; }

    // --- Entrance and cover (MapGenCover.cpp) ---
    // The hero enters on the bottom line near the middle, under a free cell.
    bool placeSpawn();
    // Crates and cabinets inside rooms; never cuts the floor in two.
    void cover(int perMille);
    // Cover on one cell if it keeps the floor in one piece; true when placed.
    bool putCover(int x, int y, int tile);
    // Floor cells the hero cannot reach become wall.
    void sealUnreachable();
    bool connected() const;
    // 4-connected pieces of floor (a diagonal step needs both corners free, so a piece is
    // exactly what the hero can walk).
    int floorPieces() const;

    // --- Guards (MapGenPosts.cpp) ---
    // Spread guards: patrol guards face down long lines, sentries watch doorways; a share
    // (thousandths) are watchers posted to cover another guard's way in.
    void guards(int count, int patrolShare, int spacing, int watcherShare = 0);
    // One guard covering the ways in to the guards posted so far.
    bool placeWatcher(int gap);
    // A guard at (x, y) facing `facing`, if the post is free; true when posted.
    bool post(int x, int y, int facing, int gap = 1);
    void clearGuards() { p_.guards.clear(); }
    // A floor cell off the doorways and any stamped formation, clear of the spawn and more
    // than `gap` cells from every guard posted so far.
    bool freePost(int x, int y, int gap) const;
    // Free cells straight ahead of (x, y) before a wall or cover.
    int runLength(int x, int y, int facing) const;

    // --- Looks (MapGenPaint.cpp) ---
    // Walls; indoors each room's floor family, outdoors grass; corridors and doorways cobbled.
    void paint(bool carpets);
    void setOutdoor(bool outdoor) { outdoor_ = outdoor; }
    // Ground painted and furnished as outdoors (grass, hedges) inside an indoor map.
    void markOutdoor(const Rect& r) { outdoorAreas_.push_back(r); }
    bool outdoorAt(int x, int y) const;
    void setFloor(int tile) { floorOverride_ = tile; }

    bool keep(int x, int y) const { return p_.inside(x, y) && keep_[x * p_.height + y]; }
    void markKeep(int x, int y) {
        if (p_.inside(x, y)) keep_[x * p_.height + y] = 1;
    }
    bool isDoorway(int x, int y) const { return p_.inside(x, y) && doorway_[x * p_.height + y]; }
    // A cell of a stamped formation (MapGenFirstRoom.h): it stays as drawn, with no cover
    // and no other guard's post on it.
    void reserve(int x, int y) {
        markKeep(x, y);
        if (p_.inside(x, y)) reserved_[x * p_.height + y] = 1;
    }
    bool reserved(int x, int y) const { return p_.inside(x, y) && reserved_[x * p_.height + y]; }

private:
    struct Option {
        int x, y, facing, weight;
    };

    bool splitAlong(const Rect& r, bool horizontal, int minSide, int maxArea, int stopChance);
    void mirrorLeftOf(int lastX, int y0, size_t firstRoom);
    Cells coverShape(const Rect& room);
    bool ringIsOpen(const Cells& cells, Cell kind) const;
    bool watchesDoorway(int x, int y, int facing, int run) const;
    int roomIndex(int x, int y) const;
    bool postOne(const std::vector<Option>& options, int64_t total);
    bool placeGuard(bool patrol, int gap);

    MapPlan& p_;
    Random& rng_;
    std::vector<uint8_t> keep_;      // cells that must stay floor: doorways, spawn, corridor mouth
    std::vector<uint8_t> doorway_;   // doorway cells
    std::vector<uint8_t> reserved_;  // cells of a stamped formation
    std::vector<Rect> rooms_;
    bool outdoor_ = false;
    std::vector<Rect> outdoorAreas_;
    int floorOverride_ = 0;
    int lastFacing_ = -1;  // facings vary from one posted guard to the next
};

}  // namespace mapgen
