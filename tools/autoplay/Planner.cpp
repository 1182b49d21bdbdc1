// The cautious way to a guard, searched over cells and time slots in order of arrival: a
// wait or a step is taken only when no foreseen pose may see the hero during it, and a way
// ends beside a guard whose strike no other guard sees.
#include "Planner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjectBase.h"
#include "level/path/BFSAstarPath.h"

namespace nv::autoplay {

namespace {

constexpr int kSlot = 4;  // frames per time slot of the search
// Frames after a kill the hero stands in the guard's cell before it looks again.
constexpr int kAfterStrike = 8;
// Frames a hero seen wherever it goes weighs when it picks where to get out of the cones.
constexpr int kFleeFrames = 20;
// What a frame in the way of a firing gun weighs there, against a frame seen.
constexpr int kShotCost = 50;
// The guards' cone, with a margin: the player keeps a little farther out than it must.
constexpr int kConeDeg = guard::kConeDegrees + 10;
constexpr int kConeReach = guard::kConeReach + 16;

using guard::kDirCol;
using guard::kDirRow;

constexpr int dr[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr int dc[8] = {0, 0, -1, 1, 1, -1, 1, -1};

int rowOfX(float x) {
    return ObjectBase::rowOf(Vec2(x, 0));
}
int colOfY(float y) {
    return ObjectBase::colOf(Vec2(0, y));
}

// The game's sighting test with the wider, longer cone.
bool sees(const Pose& g, const Vec2& p, const World& w) {
    if (std::fabs(p.x - g.x) > kConeReach || std::fabs(p.y - g.y) > kConeReach) return false;
    return guard::sees(Vec2(g.x, g.y), g.facing, p, *w.grid, nullptr, kConeDeg, kConeReach);
}

}  // namespace

Planner::Planner(const World& w, Futures futures, int horizon, int orthFrames, int diagFrames,
                 int closeCells)
    : w_(w),
      futures_(std::move(futures)),
      horizon_(horizon),
      orth_(orthFrames),
      diag_(diagFrames),
      close_(closeCells),
      danger_(size_t(horizon + 1) * size_t(w.rows * w.cols), 0) {}

int Planner::search(std::vector<Node>& nodes, bool* goal) {
    const int cells = w_.rows * w_.cols;
    const int slots = horizon_ / kSlot + 2;
    std::vector<uint8_t> seen(size_t(cells * slots), 0);
    using Entry = std::pair<int, int>;  // time, node index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    nodes.push_back({w_.heroRow, w_.heroCol, 0, -1});
    open.push({0, 0});
    int best = 0;
    std::vector<int> guardDist = guardDistances();
    auto better = [&](int a, int b) {
        const Node& x = nodes[size_t(a)];
        const Node& y = nodes[size_t(b)];
        if (x.t != y.t) return x.t > y.t;
        return guardDist[size_t(x.row * w_.cols + x.col)] <
               guardDist[size_t(y.row * w_.cols + y.col)];
    };
    while (!open.empty()) {
        auto [t, index] = open.top();
        open.pop();
        Node n = nodes[size_t(index)];
        if (nextToGuard(n.row, n.col, t)) {
            *goal = true;
            return index;
        }
        if (better(index, best)) best = index;
        if (t >= horizon_) continue;
        for (int d = -1; d < 8; ++d) {
            int r = n.row, c = n.col, frames = kWaitFrames;
            if (d >= 0) {
                r += dr[d];
                c += dc[d];
                if (!w_.free(r, c)) continue;
                if (d >= 4) {
                    if (!w_.free(n.row + dr[d], n.col) || !w_.free(n.row, n.col + dc[d])) continue;
                    frames = diag_;
                } else {
                    frames = orth_;
                }
            }
            int nt = std::min(t + frames, horizon_);
            size_t key = size_t((r * w_.cols + c) * slots + nt / kSlot);
            if (seen[key]) continue;
            if (!safeMove(n.row, n.col, r, c, t, nt)) continue;
            if (d < 0 && !autoStrikeUnseen(r, c, t, nt)) continue;
            seen[key] = 1;
            nodes.push_back({r, c, nt, index});
            open.push({nt, int(nodes.size() - 1)});
        }
    }
    *goal = false;
    return best;
}

Step Planner::plan(bool* attack, int glance) {
    glance_ = glance;
    std::vector<Node> nodes;
    bool goal = false;
    int end = search(nodes, &goal);
    *attack = goal && end == 0;
    stuck_ = !goal && nodes.size() == 1;
    // A way that runs out before the look ahead ends where the hero is seen; when a raised
    // gun fires into its last cell soon after, standing out its waits there only takes the
    // shot: the hero is as good as seen wherever it goes, and escapes (or strikes) instead.
    if (!goal && !stuck_ && nodes[size_t(end)].t < horizon_) stuck_ = shotSoon(nodes[size_t(end)]);
    way_.clear();
    strikes_ = goal && end > 0;
    if (end == 0) return {w_.heroRow, w_.heroCol};
    std::vector<int> chain;
    for (int i = end; i != 0; i = nodes[size_t(i)].parent) chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
    way_.push_back({w_.heroRow, w_.heroCol, 0});
    for (int i : chain)
        way_.push_back({nodes[size_t(i)].row, nodes[size_t(i)].col, nodes[size_t(i)].t});
    int pick = tapAlong(nodes, chain);
    return {nodes[size_t(pick)].row, nodes[size_t(pick)].col, nodes[size_t(pick)].t};
}

// The player taps as far along the way as it walks without a wait within one glance, and
// only where the hero's own path finder walks that very way.
int Planner::tapAlong(const std::vector<Node>& nodes, const std::vector<int>& chain) {
    int pick = chain.front();
    std::vector<_NODE> walk;
    for (size_t k = 1; k < chain.size(); ++k) {
        const Node& n = nodes[size_t(chain[k])];
        const Node& prev = nodes[size_t(chain[k - 1])];
        if (n.t > glance_ || (n.row == prev.row && n.col == prev.col)) break;
        BFSAstarPath::getInstance()->seach_DFS_A(w_.heroRow, w_.heroCol, n.row, n.col, *w_.grid,
                                                 walk);
        // The found path runs from the tapped cell back to the hero's own.
        if (walk.size() != k + 2) break;
        bool same = true;
        for (size_t i = 0; i < k && same; ++i) {
            const Node& way = nodes[size_t(chain[i])];
            same = walk[k - i].row == way.row && walk[k - i].col == way.col;
        }
        if (!same) break;
        // The hero stops where the tap ends, and the level may lock it onto a guard
        // there: stop only where that strike is unseen.
        if (autoStrikeUnseen(n.row, n.col, n.t, std::min(n.t + 1, horizon_))) pick = chain[k];
    }
    return pick;
}

Step Planner::leastSeen(bool* shot) {
    const int r0 = w_.heroRow, c0 = w_.heroCol;
    Step best{r0, c0, 0};
    int fewest = 1 << 20;
    for (int d = -1; d < 8; ++d) {
        int r = r0, c = c0, frames = 0;
        if (d >= 0) {
            r += dr[d];
            c += dc[d];
            if (!w_.free(r, c)) continue;
            if (d >= 4 && (!w_.free(r0 + dr[d], c0) || !w_.free(r0, c0 + dc[d]))) continue;
            frames = d >= 4 ? diag_ : orth_;
        }
        // A gun that fires at the hero costs far more than a sighting, which only starts
        // a gun coming up.
        int seen = 0;
        for (int u = 1; u <= std::min(frames + kFleeFrames, horizon_); ++u) {
            int rr = u < frames / 2 ? r0 : r, cc = u < frames / 2 ? c0 : c;
            if (!dangerous(rr, cc, u)) continue;
            seen += shotAt(rr, cc, u) ? kShotCost : 1;
        }
        if (seen < fewest) fewest = seen, best = {r, c, frames};
    }
    *shot = fewest >= kShotCost;
    return best;
}

bool Planner::dangerous(int r, int c, int t) {
    uint8_t& memo = danger_[size_t(t) * size_t(w_.rows * w_.cols) + size_t(r * w_.cols + c)];
    if (memo) return memo == 2;
    bool bad = seenBy(r, c, t, -1);
    memo = bad ? 2 : 1;
    return bad;
}

bool Planner::shotSoon(const Node& n) const {
    for (int u = n.t; u <= std::min(n.t + kFleeFrames, horizon_); ++u)
        if (shotAt(n.row, n.col, u)) return true;
    return false;
}

bool Planner::shotAt(int r, int c, int t) const {
    Vec2 p = ObjectBase::cellCenter(r, c);
    for (const auto& guard : futures_)
        for (const auto& future : guard) {
            const Pose& g = future[size_t(t)];
            if (g.fires && sees(g, p, w_)) return true;
        }
    return false;
}

bool Planner::seenBy(int r, int c, int t, int spared) const {
    return seenAt(ObjectBase::cellCenter(r, c), r, c, t, spared);
}

bool Planner::seenAt(const Vec2& p, int r, int c, int t, int spared) const {
    for (size_t i = 0; i < futures_.size(); ++i) {
        if (int(i) == spared) continue;
        for (const auto& future : futures_[i]) {
            const Pose& g = future[size_t(t)];
            if (!g.watches) continue;
            if (std::abs(rowOfX(g.x) - r) <= close_ && std::abs(colOfY(g.y) - c) <= close_)
                continue;
            if (sees(g, p, w_)) return true;
        }
    }
    return false;
}

bool Planner::safeMove(int r0, int c0, int r1, int c1, int t0, int t1) {
    for (int t = t0 + 1; t <= t1; t += 2) {
        if (dangerous(r1, c1, t)) return false;
        if ((r0 != r1 || c0 != c1) && t < t0 + (t1 - t0 + 1) / 2 + 2 && dangerous(r0, c0, t))
            return false;
    }
    if (dangerous(r1, c1, t1)) return false;
    // On the way between the two cells the hero may peek past a wall's corner that hides
    // both cells: look at the quarter points too, each at the frame the hero passes it.
    if (r0 == r1 && c0 == c1) return true;
    Vec2 from = ObjectBase::cellCenter(r0, c0), to = ObjectBase::cellCenter(r1, c1);
    for (int k = 1; k < 4; ++k) {
        Vec2 p = from + (to - from) * (float(k) / 4.0f);
        int t = t0 + (t1 - t0) * k / 4;
        if (seenAt(p, k < 2 ? r0 : r1, k < 2 ? c0 : c1, t, -1)) return false;
    }
    return true;
}

bool Planner::nextToGuard(int r, int c, int t) const {
    for (size_t i = 0; i < futures_.size(); ++i) {
        const Pose& g = futures_[i].front()[size_t(t)];
        int gr = rowOfX(g.x), gc = colOfY(g.y);
        if (std::abs(gr - r) > 1 || std::abs(gc - c) > 1) continue;
        if (strikeUnseen(r, c, gr, gc, t, int(i))) {
            target_ = int(i);
            return true;
        }
    }
    return false;
}

bool Planner::autoStrikeUnseen(int r, int c, int t0, int t1) const {
    Vec2 p = ObjectBase::cellCenter(r, c);
    const float reach = float(LayerKiller::autoLockReach());
    for (size_t i = 0; i < futures_.size(); ++i) {
        for (const auto& future : futures_[i]) {
            for (int u = t0; u <= t1; ++u) {
                const Pose& g = future[size_t(u)];
                float dx = g.x - p.x, dy = g.y - p.y;
                if (dx * dx + dy * dy >= reach * reach) continue;
                if (!strikeUnseen(r, c, rowOfX(g.x), colOfY(g.y), u, int(i))) return false;
                break;
            }
        }
    }
    return true;
}

bool Planner::strikeUnseen(int r, int c, int gr, int gc, int t, int target) const {
    int step = (r != gr && c != gc) ? diag_ : (r != gr || c != gc) ? orth_ : 0;
    int end = std::min(t + step + kAfterStrike, horizon_);
    for (int u = t; u <= end; u += 2) {
        bool there = u >= t + step / 2;
        if (seenBy(there ? gr : r, there ? gc : c, u, target)) return false;
    }
    return true;
}

std::vector<int> Planner::guardDistances() const {
    std::vector<int> dist(size_t(w_.rows * w_.cols), 1 << 20);
    std::vector<std::pair<int, int>> queue;
    for (const auto& guard : futures_) {
        const Pose& g = guard.front().front();
        int r = rowOfX(g.x), c = colOfY(g.y);
        if (!w_.free(r, c)) continue;
        dist[size_t(r * w_.cols + c)] = 0;
        queue.push_back({r, c});
    }
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [r, c] = queue[i];
        for (int d = 0; d < 4; ++d) {
            int nr = r + kDirRow[d], nc = c + kDirCol[d];
            if (!w_.free(nr, nc) ||
                dist[size_t(nr * w_.cols + nc)] <= dist[size_t(r * w_.cols + c)] + 1)
                continue;
            dist[size_t(nr * w_.cols + nc)] = dist[size_t(r * w_.cols + c)] + 1;
            queue.push_back({nr, nc});
        }
    }
    return dist;
}

}  // namespace nv::autoplay
