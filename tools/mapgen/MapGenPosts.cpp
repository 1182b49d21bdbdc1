// Where the guards start and which way they face (MapGenBuilder.h).
#include <algorithm>
#include <cstdlib>

#include "MapGenBuilder.h"
#include "MapGenSight.h"

namespace mapgen {

void Builder::guards(int count, int patrolShare, int spacing, int watcherShare) {
    for (int i = 0; i < count; ++i) {
        bool watcher = !p_.guards.empty() && rng_.chance(watcherShare);
        if (watcher && placeWatcher(std::min(spacing, 2))) continue;
        bool patrol = rng_.chance(patrolShare);
        bool placed = false;
        for (int gap = spacing; !placed && gap >= 1; --gap)
            placed = placeGuard(patrol, gap) || placeGuard(!patrol, gap);
        if (!placed) break;
    }
}

bool Builder::post(int x, int y, int facing, int gap) {
    if (!freePost(x, y, gap)) return false;
    p_.guards.push_back({x, y, facing});
    lastFacing_ = facing;
    return true;
}

bool Builder::freePost(int x, int y, int gap) const {
    if (!p_.isFloor(x, y) || isDoorway(x, y) || reserved(x, y)) return false;
    int dx = x - p_.spawnX, dy = y - p_.spawnY;
    if (dx * dx + dy * dy < kSpawnClear2) return false;
    for (const GuardPlan& g : p_.guards)
        if (std::abs(g.x - x) <= gap && std::abs(g.y - y) <= gap) return false;
    return true;
}

int Builder::runLength(int x, int y, int facing) const {
    int n = 0;
    for (int cx = x + kStepX[facing], cy = y + kStepY[facing]; p_.isFloor(cx, cy);
         cx += kStepX[facing], cy += kStepY[facing])
        ++n;
    return n;
}

bool Builder::watchesDoorway(int x, int y, int facing, int run) const {
    for (int i = 1; i <= std::min(run, 4); ++i)
        if (isDoorway(x + i * kStepX[facing], y + i * kStepY[facing])) return true;
    return false;
}

int Builder::roomIndex(int x, int y) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].contains(x, y)) return static_cast<int>(i);
    return -1;
}

bool Builder::postOne(const std::vector<Option>& options, int64_t total) {
    if (options.empty() || total <= 0) return false;
    int64_t pick = static_cast<int64_t>(rng_.next() % static_cast<uint64_t>(total));
    for (const Option& o : options) {
        if (pick < o.weight) {
            p_.guards.push_back({o.x, o.y, o.facing});
            lastFacing_ = o.facing;
            return true;
        }
        pick -= o.weight;
    }
    return false;
}

// Rooms that hold fewer guards and lie farther up the map are preferred, so the guards
// spread over it; patrols face down long lines, sentries a doorway or the room.
bool Builder::placeGuard(bool patrol, int gap) {
    std::vector<Option> options;
    int64_t total = 0;
    for (int x = 1; x < p_.width - 1; ++x)
        for (int y = 1; y < p_.height - 1; ++y) {
            if (!freePost(x, y, gap)) continue;
            int room = roomIndex(x, y);
            int inRoom = 0;
            for (const GuardPlan& g : p_.guards)
                if (room >= 0 ? rooms_[room].contains(g.x, g.y) : roomIndex(g.x, g.y) < 0) ++inRoom;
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
                if (f == lastFacing_) w = (w + 1) / 2;
                options.push_back({x, y, f, w});
                total += w;
            }
        }
    return postOne(options, total);
}

// A guard whose cone covers cells of the ways in to the guards posted so far, chosen with
// weight by how many it covers (at least two) and by the length of its line: a patrol
// crossing the way in watches it at some moments and leaves it open at others.
bool Builder::placeWatcher(int gap) {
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
                int w = covered * covered * std::min(runLength(x, y, f), 8);
                if (w == 0) continue;
                if (f == lastFacing_) w = (w + 1) / 2;
                options.push_back({x, y, f, w});
                total += w;
            }
        }
    return postOne(options, total);
}

}  // namespace mapgen
