// The level map generator (see MapGenLayout.h). All choices come from the generator's own
// random stream and integer arithmetic, so a seed always gives the same maps.
#include "MapGenLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "MapGenRandom.h"
#include "MapGenReach.h"
#include "MapGenSight.h"
#include "MapGenTiles.h"

namespace mapgen {

namespace {

struct Rect {
    int x0, y0, x1, y1;  // inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    int area() const { return w() * h(); }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

enum class Style { Building, Spine, Hall, Yard };

// Floor families a room is painted with: the plain tile, then two worn variants.
constexpr int kFloorFamilies[3][3] = {{kTileFlag, kTileFlagCracked, kTileFlagDrain},
                                      {kTilePlanks, kTilePlanksKnots, kTilePlanksKnots},
                                      {kTileChecker, kTileChecker, kTileChecker}};

// Guards keep this far (in cells, squared) from the hero's entrance: eight cells, beyond the
// 3-cell reach of their light cones and the first cells of a patrol, so no level starts
// with the hero already seen or gives it no time to leave the entrance.
constexpr int kSpawnClear2 = 64;
// Postings of the guards tried per map, to come near the level's aimed exposure.
constexpr int kPostings = 6;
// The most of a guard's way in (thousandths of its cells and time) that others may watch.
constexpr int kMaxGuardExposure = 600;

class Builder {
public:
    Builder(MapPlan& plan, Random& rng)
        : p_(plan),
          rng_(rng),
          keep_(plan.width * plan.height, 0),
          doorway_(plan.width * plan.height, 0) {}

    Rect interior() const { return {1, 1, p_.width - 2, p_.height - 2}; }

    void carve(const Rect& r) {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y) p_.set(x, y, Cell::Floor);
    }

    // Binary space partition of r into rooms divided by one-cell walls, each wall with one
    // or two doorways, so every room is reachable. Rooms smaller than maxArea may stay whole.
    void partition(const Rect& r, int minSide, int maxArea, int stopChance) {
        bool canH = r.h() >= 2 * minSide + 1;
        bool canV = r.w() >= 2 * minSide + 1;
        bool small = r.area() <= maxArea;
        if ((!canH && !canV) || (small && rng_.chance(stopChance))) {
            rooms_.push_back(r);
            return;
        }
        bool horizontal;
        if (canH && canV) {
            if (r.h() * 10 >= r.w() * 12)
                horizontal = true;
            else if (r.w() * 10 >= r.h() * 15)
                horizontal = false;
            else
                horizontal = rng_.chance(500);
        } else {
            horizontal = canH;
        }
        bool otherWay = horizontal ? canV : canH;
        if (splitAlong(r, horizontal, minSide, maxArea, stopChance)) return;
        if (otherWay && splitAlong(r, !horizontal, minSide, maxArea, stopChance)) return;
        rooms_.push_back(r);
    }

    // A corridor running up the map from an entrance lobby, with rooms on one or both sides
    // opening onto it.
    void spine() {
        Rect in = interior();
        int lobbyTop = rng_.range(2, 3);
        // The corridor runs up the middle with rooms on both sides, often as a symmetric
        // building whose left rooms are mirrored onto the right, or along one side of the
        // map; a map too narrow for rooms on both sides always gets a side corridor.
        bool middle = rng_.chance(500);
        bool mirrored = middle && rng_.chance(700);
        int corridorW = mirrored ? 2 - p_.width % 2 : p_.width >= 13 ? rng_.range(1, 2) : 1;
        int lo = 5, hi = p_.width - 5 - corridorW;
        int centre = (p_.width - corridorW) / 2;
        if (mirrored && (centre < lo || centre > hi)) {
            mirrored = false;
            corridorW = 1;
            lo = 5, hi = p_.width - 6;
        }
        if (middle && lo > hi) middle = false;
        bool leftSide = rng_.chance(500);
        int cx = mirrored   ? centre
                 : middle   ? rng_.range(lo, hi)
                 : leftSide ? 1
                            : p_.width - 1 - corridorW;

        // Lobby wall with the corridor's mouth in it.
        for (int x = in.x0; x <= in.x1; ++x)
            if (x < cx || x >= cx + corridorW) p_.set(x, lobbyTop + 1, Cell::Wall);
        Rect corridor{cx, lobbyTop + 1, cx + corridorW - 1, in.y1};
        for (int x = corridor.x0; x <= corridor.x1; ++x) {
            markKeep(x, lobbyTop);
            markKeep(x, lobbyTop + 1);
            markKeep(x, lobbyTop + 2);
        }
        rooms_.push_back({in.x0, in.y0, in.x1, lobbyTop});

        int leftWall = cx - 1, rightWall = cx + corridorW;
        std::vector<std::pair<Rect, int>> sides;  // region, the corridor wall's x
        if (leftWall > in.x0)
            sides.push_back({{in.x0, lobbyTop + 2, leftWall - 1, in.y1}, leftWall});
        if (rightWall < in.x1)
            sides.push_back({{rightWall + 1, lobbyTop + 2, in.x1, in.y1}, rightWall});
        for (auto& [region, wallX] : sides)
            for (int y = lobbyTop + 1; y <= in.y1; ++y) p_.set(wallX, y, Cell::Wall);
        if (mirrored) sides.resize(1);
        for (auto& [region, wallX] : sides) {
            size_t first = rooms_.size();
            partition(region, 3, 24 + rng_.below(12), 450);
            for (size_t i = first; i < rooms_.size(); ++i) {
                Rect room = rooms_[i];
                if (room.x1 + 1 != wallX && room.x0 - 1 != wallX) continue;
                int doors = room.h() >= 6 && rng_.chance(400) ? 2 : 1;
                for (int d = 0; d < doors; ++d) {
                    int y = rng_.range(room.y0, room.y1);
                    openDoorway(wallX, y, false);
                }
            }
            if (mirrored) mirrorLeftOf(leftWall, lobbyTop + 1, first);
        }
    }

    // Open ground with free-standing wall pieces; every piece keeps a one-cell ring of floor
    // around it, so the ground stays in one piece.
    void yard(int pieces) {
        Rect in = interior();
        rooms_.push_back(in);
        for (int tries = 0; pieces > 0 && tries < pieces * 30; ++tries) {
            bool horizontal = rng_.chance(500);
            int len = rng_.range(2, horizontal ? std::min(5, in.w() - 4) : 5);
            int x = rng_.range(in.x0 + 1, in.x1 - 1);
            int y = rng_.range(in.y0 + 3, in.y1 - 1);
            std::vector<std::pair<int, int>> cells;
            for (int i = 0; i < len; ++i)
                cells.push_back(horizontal ? std::make_pair(x + i, y) : std::make_pair(x, y + i));
            if (rng_.chance(400)) {  // an L: a short arm off the far end
                auto [ex, ey] = cells.back();
                int arm = rng_.range(1, 2);
                for (int i = 1; i <= arm; ++i)
                    cells.push_back(horizontal ? std::make_pair(ex, ey + i)
                                               : std::make_pair(ex + i, ey));
            }
            if (!ringIsOpen(cells, Cell::Wall)) continue;
            for (auto [cx, cy] : cells) p_.set(cx, cy, Cell::Wall);
            --pieces;
        }
    }

    // One open room over the whole interior.
    void hall() { rooms_.push_back(interior()); }

    // Rows of pillars through a large room: lanes that guards patrol and the hero slips along.
    void pillars(const Rect& room, int spacing = 0) {
        if (room.w() < 5 || room.h() < 5) return;
        int stepX = spacing ? spacing : room.w() >= 9 ? 3 : 2 + rng_.below(2);
        int stepY = spacing ? spacing : 3;
        for (int x = room.x0 + 1; x <= room.x1 - 1; x += stepX)
            for (int y = room.y0 + 1; y <= room.y1 - 1; y += stepY) {
                if (keep(x, y) || !p_.isFloor(x, y)) continue;
                p_.set(x, y, Cell::Cover);
                if (!connected())
                    p_.set(x, y, Cell::Floor);
                else
                    p_.tile(x, y) = kTilePillar;
            }
    }

    // The hero enters on the bottom line: a cell whose upper neighbour is free (the level
    // walks the hero one cell up at the start), near the middle. The door stands on it.
    bool placeSpawn() {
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

    // Crates and barrels inside rooms: cover to hide behind. A piece never touches another
    // piece and is dropped again if it would cut the floor in two.
    void cover(int perMille) {
        for (const Rect& room : rooms_) {
            int budget = room.area() * perMille;
            int pieces = budget / 1000 + (rng_.below(1000) < budget % 1000 ? 1 : 0);
            for (int tries = 0; pieces > 0 && tries < 40; ++tries) {
                std::vector<std::pair<int, int>> cells = coverShape(room);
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
                int tile = outdoor_ ? (rng_.chance(600) ? kTileHedge : kTileCrates)
                                    : (rng_.chance(300) ? kTileCabinet : kTileCrates);
                for (auto [x, y] : cells) p_.tile(x, y) = tile;
                --pieces;
            }
        }
    }

    // Floor cells the hero cannot reach become wall, so nothing is ever placed out of reach.
    void sealUnreachable() {
        Reach reach(collisionGrid(p_), p_.spawnX, p_.spawnY);
        for (int x = 0; x < p_.width; ++x)
            for (int y = 0; y < p_.height; ++y)
                if (p_.isFloor(x, y) && !reach.reached(x, y)) p_.set(x, y, Cell::Wall);
    }

    // Guards: patrol guards face down long straight lines, sentries stand in rooms watching
    // a doorway or the room; rooms that have fewer guards and lie farther from the entrance
    // are preferred, so the guards spread over the map.
    // A share of them (thousandths) are watchers, posted to cover the way in to a guard
    // already placed.
    void guards(int count, int patrolShare, int spacing, int watcherShare = 0) {
        int lastFacing = -1;
        for (int i = 0; i < count; ++i) {
            bool watcher = i > 0 && rng_.chance(watcherShare);
            if (watcher && placeWatcher(std::min(spacing, 2), lastFacing)) continue;
            bool patrol = rng_.chance(patrolShare);
            int gap = spacing;
            bool placed = false;
            while (!placed && gap >= 1) {
                placed =
                    placeGuard(patrol, gap, lastFacing) || placeGuard(!patrol, gap, lastFacing);
                --gap;
            }
            if (!placed) break;
        }
    }

    void clearGuards() { p_.guards.clear(); }

    // Background tiles: walls; indoors each room's floor family with worn patches and now
    // and then a carpet, outdoors grass with flowers; corridors and doorways in cobbles.
    void paint(bool carpets) {
        for (int x = 0; x < p_.width; ++x)
            for (int y = 0; y < p_.height; ++y) {
                if (p_.at(x, y) == Cell::Wall)
                    p_.tile(x, y) = kTileWall;
                else if (p_.at(x, y) == Cell::Floor)
                    p_.tile(x, y) = 0;
            }
        int previous = -1;
        for (const Rect& room : rooms_) {
            int family = rng_.below(3);
            if (family == previous) family = (family + 1 + rng_.below(2)) % 3;
            previous = family;
            bool carpet =
                carpets && !outdoor_ && room.w() >= 5 && room.h() >= 5 && rng_.chance(350);
            Rect carpetRect{room.x0 + 1, room.y0 + 1, room.x1 - 1, room.y1 - 1};
            for (int x = room.x0; x <= room.x1; ++x)
                for (int y = room.y0; y <= room.y1; ++y) {
                    if (!p_.isFloor(x, y) || p_.tile(x, y) != 0 || isDoorway(x, y)) continue;
                    int worn = rng_.chance(100) ? 1 + rng_.below(2) : 0;
                    if (outdoor_)
                        p_.tile(x, y) = worn ? kTileGrassFlowers : kTileGrass;
                    else if (carpet && carpetRect.contains(x, y))
                        p_.tile(x, y) = kTileCarpet;
                    else
                        p_.tile(x, y) =
                            floorOverride_ ? floorOverride_ : kFloorFamilies[family][worn];
                }
        }
        for (int x = 0; x < p_.width; ++x)
            for (int y = 0; y < p_.height; ++y)
                if (p_.isFloor(x, y) && p_.tile(x, y) == 0) p_.tile(x, y) = kTileCobbles;
    }

    // Outdoor maps get grass and hedges in place of floors and furniture.
    void setOutdoor(bool outdoor) { outdoor_ = outdoor; }
    // One floor tile for every room in place of the mixed floor families.
    void setFloor(int tile) { floorOverride_ = tile; }

    const std::vector<Rect>& rooms() const { return rooms_; }

private:
    bool keep(int x, int y) const { return p_.inside(x, y) && keep_[x * p_.height + y]; }
    void markKeep(int x, int y) {
        if (p_.inside(x, y)) keep_[x * p_.height + y] = 1;
    }
    bool isDoorway(int x, int y) const { return p_.inside(x, y) && doorway_[x * p_.height + y]; }

    // Copies columns 0..lastX of the lines from y0 up onto the mirrored columns, with their
    // flags, and adds the mirrored rooms of rooms_[firstRoom..].
    void mirrorLeftOf(int lastX, int y0, size_t firstRoom) {
        for (int x = 0; x <= lastX; ++x)
            for (int y = y0; y < p_.height; ++y) {
                int mx = p_.width - 1 - x;
                p_.set(mx, y, p_.at(x, y));
                keep_[mx * p_.height + y] = keep_[x * p_.height + y];
                doorway_[mx * p_.height + y] = doorway_[x * p_.height + y];
            }
        size_t end = rooms_.size();
        for (size_t i = firstRoom; i < end; ++i) {
            Rect r = rooms_[i];
            rooms_.push_back({p_.width - 1 - r.x1, r.y0, p_.width - 1 - r.x0, r.y1});
        }
    }

    // Opens wall cell (x, y) as a doorway and keeps the cells on both sides of it free.
    void openDoorway(int x, int y, bool inHorizontalWall) {
        p_.set(x, y, Cell::Floor);
        markKeep(x, y);
        doorway_[x * p_.height + y] = 1;
        if (inHorizontalWall) {
            markKeep(x, y - 1);
            markKeep(x, y + 1);
        } else {
            markKeep(x - 1, y);
            markKeep(x + 1, y);
        }
    }

    bool splitAlong(const Rect& r, bool horizontal, int minSide, int maxArea, int stopChance) {
        int lo = (horizontal ? r.y0 : r.x0) + minSide;
        int hi = (horizontal ? r.y1 : r.x1) - minSide;
        if (lo > hi) return false;
        for (int tries = 0; tries < 12; ++tries) {
            int s = rng_.range(lo, hi);
            // The new wall must end on solid wall, not in a doorway of the walls around it.
            bool endsSolid =
                horizontal ? p_.at(r.x0 - 1, s) == Cell::Wall && p_.at(r.x1 + 1, s) == Cell::Wall
                           : p_.at(s, r.y0 - 1) == Cell::Wall && p_.at(s, r.y1 + 1) == Cell::Wall;
            bool clear = true;
            int len = horizontal ? r.w() : r.h();
            for (int i = 0; i < len && clear; ++i)
                clear = horizontal ? !keep(r.x0 + i, s) : !keep(s, r.y0 + i);
            if (!endsSolid || !clear) continue;

            for (int i = 0; i < len; ++i)
                horizontal ? p_.set(r.x0 + i, s, Cell::Wall) : p_.set(s, r.y0 + i, Cell::Wall);
            int doors = len >= 8 && rng_.chance(400) ? 2 : 1;
            int width = len >= 6 && rng_.chance(300) ? 2 : 1;
            for (int d = 0; d < doors; ++d) {
                // Two doorways go one in each half of the wall.
                int from = doors == 2 ? d * (len / 2) : 0;
                int to = doors == 2 ? from + len / 2 - width : len - width;
                int at = rng_.range(from, std::max(from, to));
                for (int k = 0; k < width; ++k)
                    horizontal ? openDoorway(r.x0 + at + k, s, true)
                               : openDoorway(s, r.y0 + at + k, false);
            }
            Rect a = r, b = r;
            if (horizontal)
                a.y1 = s - 1, b.y0 = s + 1;
            else
                a.x1 = s - 1, b.x0 = s + 1;
            partition(a, minSide, maxArea, stopChance);
            partition(b, minSide, maxArea, stopChance);
            return true;
        }
        return false;
    }

    // Cover as a level designer sets it: mostly a row of crates or a cabinet along one of
    // the room's walls, otherwise an island (a crate, a stack or an L) in a larger room,
    // clear of the walls so that it can be walked round.
    std::vector<std::pair<int, int>> coverShape(const Rect& room) {
        std::vector<std::pair<int, int>> cells;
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
        int along =
            rng_.range(upright ? room.y0 : room.x0, (upright ? room.y1 : room.x1) - len + 1);
        int across = side == 0 ? room.x0 : side == 1 ? room.x1 : side == 2 ? room.y0 : room.y1;
        for (int i = 0; i < len; ++i)
            cells.push_back(upright ? std::make_pair(across, along + i)
                                    : std::make_pair(along + i, across));
        return cells;
    }

    // True when the cells are free floor not kept clear, and no cell around them is of the
    // given kind (for Wall: is anything but floor), so pieces never merge into a maze.
    bool ringIsOpen(const std::vector<std::pair<int, int>>& cells, Cell kind) const {
        for (auto [x, y] : cells) {
            if (!p_.inside(x, y) || !p_.isFloor(x, y) || keep(x, y)) return false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    int nx = x + dx, ny = y + dy;
                    if (std::find(cells.begin(), cells.end(), std::make_pair(nx, ny)) !=
                        cells.end())
                        continue;
                    Cell c = p_.at(nx, ny);
                    if (c == kind || (kind == Cell::Wall && c != Cell::Floor)) return false;
                }
        }
        return true;
    }

    // All floor cells form one 4-connected piece (a diagonal move needs both corners free,
    // so this is exactly the hero's reachability).
    bool connected() const {
        int total = 0, sx = -1, sy = -1;
        for (int x = 0; x < p_.width; ++x)
            for (int y = 0; y < p_.height; ++y)
                if (p_.isFloor(x, y)) {
                    ++total;
                    if (sx < 0) sx = x, sy = y;
                }
        if (total == 0) return true;
        std::vector<uint8_t> seen(p_.width * p_.height, 0);
        std::vector<std::pair<int, int>> stack{{sx, sy}};
        seen[sx * p_.height + sy] = 1;
        int count = 0;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            ++count;
            for (int d = 0; d < 4; ++d) {
                int nx = x + kStepX[d], ny = y + kStepY[d];
                if (!p_.isFloor(nx, ny) || seen[nx * p_.height + ny]) continue;
                seen[nx * p_.height + ny] = 1;
                stack.push_back({nx, ny});
            }
        }
        return count == total;
    }

    int runLength(int x, int y, int facing) const {
        int n = 0;
        for (int cx = x + kStepX[facing], cy = y + kStepY[facing];
             p_.at(cx, cy) != Cell::Wall && p_.at(cx, cy) != Cell::Cover;
             cx += kStepX[facing], cy += kStepY[facing])
            ++n;
        return n;
    }

    bool watchesDoorway(int x, int y, int facing, int run) const {
        for (int i = 1; i <= std::min(run, 4); ++i)
            if (isDoorway(x + i * kStepX[facing], y + i * kStepY[facing])) return true;
        return false;
    }

    int roomIndex(int x, int y) const {
        for (size_t i = 0; i < rooms_.size(); ++i)
            if (rooms_[i].contains(x, y)) return static_cast<int>(i);
        return -1;
    }

    // A post a guard may take, with its weight in the draw.
    struct Option {
        int x, y, facing, weight;
    };

    // Posts one guard at a post drawn by weight (total is the sum of the weights).
    bool postOne(const std::vector<Option>& options, int64_t total, int& lastFacing) {
        if (options.empty()) return false;
        int64_t pick = static_cast<int64_t>(rng_.next() % static_cast<uint64_t>(total));
        for (const Option& o : options) {
            if (pick < o.weight) {
                p_.guards.push_back({o.x, o.y, o.facing});
                lastFacing = o.facing;
                return true;
            }
            pick -= o.weight;
        }
        return false;
    }

    // A floor cell off the doorways, clear of the spawn and more than `gap` cells from
    // every guard placed so far.
    bool freePost(int x, int y, int gap) const {
        if (!p_.isFloor(x, y) || isDoorway(x, y)) return false;
        int dx = x - p_.spawnX, dy = y - p_.spawnY;
        if (dx * dx + dy * dy < kSpawnClear2) return false;
        for (const GuardPlan& g : p_.guards)
            if (std::abs(g.x - x) <= gap && std::abs(g.y - y) <= gap) return false;
        return true;
    }

    bool placeGuard(bool patrol, int gap, int& lastFacing) {
        std::vector<Option> options;
        int64_t total = 0;
        for (int x = 1; x < p_.width - 1; ++x)
            for (int y = 1; y < p_.height - 1; ++y) {
                if (!freePost(x, y, gap)) continue;
                int room = roomIndex(x, y);
                int inRoom = 0;
                for (const GuardPlan& g : p_.guards)
                    if (room >= 0 ? rooms_[room].contains(g.x, g.y) : roomIndex(g.x, g.y) < 0)
                        ++inRoom;
                // Fewer guards already there, and farther up the map, weigh more.
                int place = 12 / (1 + 2 * inRoom) + 1 + (y * 4) / p_.height;
                for (int f = 0; f < 4; ++f) {
                    int run = runLength(x, y, f);
                    int w;
                    if (patrol) {
                        if (run < 4) continue;
                        w = place * std::min(run, 10);
                    } else {
                        if (run < 1 || room < 0) continue;
                        w = place * (watchesDoorway(x, y, f, run) ? 6 : 2);
                    }
                    if (f == lastFacing) w = (w + 1) / 2;  // vary facings
                    options.push_back({x, y, f, w});
                    total += w;
                }
            }
        return postOne(options, total, lastFacing);
    }

    // A guard whose cone covers cells of the ways in to the guards placed so far, chosen
    // with weight by how many it covers (at least two) and by the length of its line.
    bool placeWatcher(int gap, int& lastFacing) {
        std::vector<uint8_t> approach(p_.width * p_.height, 0);
        for (const GuardPlan& g : p_.guards)
            for (auto [x, y] : approachCells(p_, g)) approach[x * p_.height + y] = 1;
        std::vector<Option> options;
        int64_t total = 0;
        for (int x = 1; x < p_.width - 1; ++x)
            for (int y = 1; y < p_.height - 1; ++y) {
                if (!freePost(x, y, gap)) continue;
                for (int f = 0; f < 4; ++f) {
                    int covered = 0;
                    for (int cx = x - 3; cx <= x + 3; ++cx)
                        for (int cy = y - 3; cy <= y + 3; ++cy)
                            if (p_.inside(cx, cy) && approach[cx * p_.height + cy] &&
                                coneSees(p_, x, y, f, cx, cy))
                                ++covered;
                    if (covered < 2) continue;
                    // A long line to walk weighs more: a patrol crossing the way in watches
                    // it at some moments and leaves it open at others.
                    int w = covered * covered * std::min(runLength(x, y, f), 8);
                    if (w == 0) continue;
                    if (f == lastFacing) w = (w + 1) / 2;
                    options.push_back({x, y, f, w});
                    total += w;
                }
            }
        return postOne(options, total, lastFacing);
    }

    MapPlan& p_;
    Random& rng_;
    std::vector<uint8_t> keep_;     // cells that must stay floor: doorways, spawn, corridor mouth
    std::vector<uint8_t> doorway_;  // doorway cells
    std::vector<Rect> rooms_;
    bool outdoor_ = false;
    int floorOverride_ = 0;
};

int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

}  // namespace

LevelShape levelShape(int level, int harder) {
    // Waves of ten levels: the level after a reward level and the fifth of each ten are
    // breathers; the ninth, just before the reward level, is the hardest.
    static const int kWave[10] = {-120, -20, 20, 60, -80, 40, 80, 120, 160, 0};
    int tier = clampInt((level - 1) / 10, 0, 49);
    int pos = ((level - 1) % 10 + 10) % 10;
    LevelShape s;
    // The climb is steepest early and flattens toward the last levels: 850 (1 - (1 - t)^2)
    // for t = tier / 49.
    int rest = 49 - tier;
    int climb = 850 - 850 * rest * rest / (49 * 49);
    s.difficulty = clampInt(climb + kWave[pos], 0, 1000);
    s.relief = pos == 0 || pos == 4;
    s.width = 10 + s.difficulty * 5 / 1000;
    s.height = 20 + s.difficulty * 16 / 1000;
    s.guards = 2 + (s.difficulty * 14 + 500) / 1000 + (level >= 4 ? 1 : 0) - (s.relief ? 1 : 0);
    s.guards = std::max(2, s.guards);
    s.patrolShare = 250 + s.difficulty / 2;
    s.cover = s.relief ? 90 : 80 - s.difficulty * 40 / 1000;
    s.watcherShare = s.relief ? s.difficulty / 4 : s.difficulty;
    s.exposure = s.relief ? s.difficulty / 5 : s.difficulty * 6 / 10;
    harder = clampInt(harder, 0, kMaxHarder);
    if (harder > 0) {
        s.guards += 2 * harder;
        s.cover = std::max(20, s.cover - 15 * harder);
        s.watcherShare = 1000;
        s.exposure = std::min(600, s.exposure + 100 * harder);
    }
    return s;
}

MapPlan generateLevel(int level, uint64_t seed, int harder) {
    LevelShape shape = levelShape(level, harder);
    // A map that cannot be built as drawn (a rare unlucky layout) is drawn again from the
    // next value of the same stream, so the result stays a function of seed and level.
    Random rng(Random::levelSeed(seed, level));
    for (int attempt = 0;; ++attempt) {
        int width = std::min(15, shape.width + (rng.chance(300) ? 1 : 0));
        int height = shape.height + rng.range(0, 2);
        MapPlan plan(width, height);
        Builder b(plan, rng);
        b.carve(b.interior());

        Style style;
        if (attempt >= 20)
            style = Style::Yard;  // open ground always has room for everything
        else if (level <= 3)
            style = Style::Building;
        else if (shape.relief)
            style = rng.chance(600) ? Style::Yard : Style::Hall;
        else {
            int r = rng.below(100);
            style = r < 45 ? Style::Building : r < 80 ? Style::Spine : Style::Hall;
        }
        switch (style) {
            case Style::Building:
                b.partition(b.interior(), 3, 20 + rng.below(14), 550);
                break;
            case Style::Spine:
                b.spine();
                break;
            case Style::Hall:
                b.partition(b.interior(), 4, 60 + rng.below(30), 800);
                break;
            case Style::Yard:
                b.setOutdoor(true);
                b.yard(2 + height / 6);
                break;
        }
        if (!b.placeSpawn()) continue;
        if (style == Style::Hall)
            for (const Rect& room : b.rooms()) b.pillars(room);
        b.cover(style == Style::Hall ? shape.cover / 2 : shape.cover);
        b.sealUnreachable();
        // Several postings of the guards; the one whose exposure is nearest the level's aim
        // is kept.
        std::vector<GuardPlan> best;
        int bestMiss = 1 << 30;
        // Past kPostings, postings go on only while none leaves every guard a way in.
        for (int posting = 0;
             posting < kPostings || (bestMiss >= 100000 && posting < 8 * kPostings); ++posting) {
            b.clearGuards();
            b.guards(shape.guards, shape.patrolShare, shape.difficulty > 600 ? 2 : 3,
                     shape.watcherShare);
            if (static_cast<int>(plan.guards.size()) != shape.guards && posting + 1 < kPostings)
                continue;
            std::vector<int> perGuard;
            int miss = std::abs(approachExposure(plan, &perGuard) - shape.exposure);
            // A guard whose way in is nearly always watched makes a wall, not a puzzle: such
            // a posting is kept only when no other is found.
            for (int e : perGuard)
                if (e > kMaxGuardExposure) miss += 1000;
            if (guardWithoutWayIn(plan) >= 0) miss += 100000;  // map-check would refuse it
            if (static_cast<int>(plan.guards.size()) == shape.guards && miss < bestMiss)
                bestMiss = miss, best = plan.guards;
        }
        if (!best.empty()) plan.guards = best;
        b.paint(style == Style::Building || style == Style::Spine);
        if (static_cast<int>(plan.guards.size()) == shape.guards || attempt >= 20) return plan;
    }
}

MapPlan generateRewardMap(int index, uint64_t seed) {
    // Three open grounds, each with its own look: a garden with hedges, a pillared vault
    // and a cobbled square. Guards stand everywhere; they hunt the hero once they see it.
    Random rng(Random::levelSeed(seed, 100000 + index));
    MapPlan plan(13, 26 + 2 * index);
    Builder b(plan, rng);
    b.carve(b.interior());
    if (index == 2) {
        b.setFloor(kTileChecker);
        b.hall();
    } else {
        b.setOutdoor(index == 1);
        if (index != 1) b.setFloor(kTileCobbles);
        b.yard(2);
    }
    b.placeSpawn();
    if (index == 2) b.pillars(b.rooms().front(), 4);
    b.cover(15);
    b.sealUnreachable();
    b.guards(18 + 3 * index, 450, 1);
    b.paint(false);
    return plan;
}

MapPlan tutorialMap() {
    // Drawn top line first. '#' wall, 'c' crate, '.' floor, 'S' entrance with the door,
    // '1' and '2' the guards in tutorial order (each faces the wall in front of it, so it
    // never walks off or sees the hero while the player learns), '*' the hiding spot the
    // second tutorial step points at.
    static const char* kRows[] = {
        "#############",  // 19
        "#.....#.....#",  // 18
        "#.c...#..c..#",  // 17
        "#.....#.....#",  // 16
        "#.....#.....#",  // 15
        "###.#####.###",  // 14
        "#...........#",  // 13
        "#..cc...cc..#",  // 12
        "#...........#",  // 11
        "#####...#####",  // 10
        "#...........#",  //  9
        "#.........c.#",  //  8
        "#..c..ccc...#",  //  7
        "#......*....#",  //  6
        "#.........###",  //  5
        "#.........1##",  //  4
        "#..###....###",  //  3
        "#...........#",  //  2
        "#...2....S..#",  //  1
        "#############",  //  0
    };
    constexpr int kHeight = sizeof(kRows) / sizeof(kRows[0]);
    constexpr int kWidth = 13;
    MapPlan plan(kWidth, kHeight);
    GuardPlan first{}, second{};
    for (int line = 0; line < kHeight; ++line)
        for (int x = 0; x < kWidth; ++x) {
            int y = kHeight - 1 - line;
            char ch = kRows[line][x];
            Cell cell = ch == '#' ? Cell::Wall : ch == 'c' ? Cell::Cover : Cell::Floor;
            plan.set(x, y, cell);
            plan.tile(x, y) = cell == Cell::Wall    ? kTileWall
                              : cell == Cell::Cover ? kTileCrates
                              : y >= 10             ? kTilePlanks
                                                    : kTileFlag;
            if (ch == '*') plan.tile(x, y) = kTileCarpet;
            if (ch == 'S') plan.spawnX = plan.doorX = x, plan.spawnY = plan.doorY = y;
            if (ch == '1') first = {x, y, kRight};
            if (ch == '2') second = {x, y, kDown};
        }
    plan.guards = {first, second};
    return plan;
}

CollGrid collisionGrid(const MapPlan& plan) {
    CollGrid grid(plan.width, std::vector<int32_t>(plan.height, 0));
    for (int x = 0; x < plan.width; ++x)
        for (int y = 0; y < plan.height; ++y) grid[x][y] = plan.at(x, y) == Cell::Floor ? 0 : 1;
    return grid;
}

}  // namespace mapgen
