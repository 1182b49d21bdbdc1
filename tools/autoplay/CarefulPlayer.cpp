// The careful player: acts on what the screen and the mini-map show, plans about a second
// and a half ahead and sees a change on screen only a reaction time after it happens.
//
// At each look the player foresees every guard (walks along its known path, stands out its
// wait, then each patrol line, hunt or look-around it may pick next, never knowing which
// random draw the guard will make) and searches, over cells and time, for the earliest way
// to stand next to a guard without entering any foreseen cone, from which the strike (the
// step into the guard and a moment after) lies outside every other guard's cones. It taps
// as far along that way as it walks before it looks again, and no farther than the hero's
// own path finder keeps to it; it looks again when the hero gets there. Until it sees a
// change it keeps to the way it chose. With no such way it goes where it stays unseen
// longest, nearest the guards, and waits there; seen wherever it goes, it strikes a guard
// that aims at it from near by, or else steps to where it is seen least.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <vector>

#include "Player.h"
#include "level/LayerKiller.h"
#include "level/actors/GuardRules.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectEnemy.h"
#include "level/path/BFSAPath.h"
#include "level/path/BFSAstarPath.h"
#include "util/Tools.h"

namespace nv::autoplay {

namespace {

constexpr int kHorizon = 90;     // frames foreseen
constexpr int kSlot = 4;         // frames per time slot of the search
constexpr int kWait = 4;         // frames of one wait
constexpr int kMaxFutures = 16;  // foreseen futures per guard
// Frames after a kill the hero stands in the guard's cell before it looks again.
constexpr int kAfterStrike = 8;
// Frames a hero seen wherever it goes weighs when it picks where to get out of the cones.
constexpr int kFleeFrames = 20;
// What a frame in the way of a firing gun weighs there, against a frame seen.
constexpr int kShotCost = 50;
// Cells to a guard aiming at it that a hero seen wherever it goes strikes rather than flees.
constexpr int kStrikeReach = 2;
// While walking the player looks at the level about every three quarters of a second, as a
// person does between taps; while it waits, or a gun is up, it watches every few frames
// (what changed it still sees only a reaction time later).
constexpr int kGlance = 45;
// The guards' cone, with a margin: the player keeps a little farther out than it must.
constexpr int kConeDeg = guard::kConeDegrees + 10;
constexpr int kConeReach = guard::kConeReach + 16;

using guard::kDirCol;
using guard::kDirRow;

struct Pose {
    float x = 0, y = 0, facing = 0;
    // Whether a sighting now costs the hero: a guard raising its gun or shooting sees no
    // one new and only looks again when its animation ends, the moment it fires.
    bool watches = true;
    bool fires = false;  // its gun is up and it fires about now
};

// The level as the planner reads it.
struct World {
    const CollisionGrid* grid = nullptr;
    int rows = 0, cols = 0;
    int alarmFrames = 0;  // frames of alarm still to run (0: none)
    int heroRow = 0, heroCol = 0;

    bool free(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < cols && (*grid)[size_t(r)][size_t(c)] != 1;
    }
    bool alarmAt(int t) const { return alarmFrames - t > 0; }
};

int rowOfX(float x) {
    return ObjectBase::rowOf(Vec2(x, 0));
}
int colOfY(float y) {
    return ObjectBase::colOf(Vec2(0, y));
}

// A guard's state, stepped the way the guard steps itself; each random choice forks it.
struct GuardSim {
    Vec2 pos;
    float facing = 0;
    int state = 0;
    int stateFrames = 0;
    int moveFramesLeft = 0;
    Vec2 moveStep;
    std::vector<_NODE> path;
    int dirIndex = 0;
    int scanFramesLeft = 0;
    float scanStep = 0;
    int fireAt = 0;  // raising the gun or shooting: the frame of the state it looks again
    int raiseFrames = 0, shotFrames = 0;  // the guard's gun animations
    int frame = 0;
    std::vector<Pose> poses;
};

// The straight line from the guard's cell in direction d, start cell removed.
std::vector<_NODE> lineFrom(const World& w, const Vec2& pos, int d) {
    std::vector<_NODE> line;
    _NODE cell;
    cell.row = ObjectBase::rowOf(pos);
    cell.col = ObjectBase::colOf(pos);
    guard::straightLine(cell, d, *w.grid, w.rows, w.cols, line);
    if (line.size() < 2) return {};
    line.pop_back();
    return line;
}

// The foreseen guard enters a state as ObjectEnemy::setState does: its counts restart.
void enter(GuardSim& s, int state) {
    s.state = state;
    s.stateFrames = 0;
    s.moveFramesLeft = 0;
}

// One frame of a guard's own logic; alternatives of a random choice go to `forks`.
void stepGuard(GuardSim& s, const World& w, std::vector<GuardSim>& forks, bool mayFork) {
    int t = s.frame;
    ++s.stateFrames;
    switch (s.state) {
        case guard::kStanding: {
            if (s.stateFrames < guard::kStandFrames) break;
            if (w.alarmAt(t) && mayFork) {
                GuardSim hunt = s;
                hunt.path.clear();
                BFSAPath::getInstance()->seach_DFS_A(ObjectBase::rowOf(s.pos),
                                                     ObjectBase::colOf(s.pos), w.heroRow, w.heroCol,
                                                     *w.grid, hunt.path);
                if (hunt.path.size() >= 2) {
                    hunt.path.pop_back();
                    enter(hunt, guard::kWalking);
                    forks.push_back(std::move(hunt));
                }
            }
            std::vector<_NODE> line = lineFrom(w, s.pos, s.dirIndex);
            if (!line.empty()) {
                s.path = std::move(line);
                enter(s, guard::kWalking);
                break;
            }
            bool chosen = false;
            for (int d = 0; d < 4; ++d) {
                std::vector<_NODE> other = lineFrom(w, s.pos, d);
                if (other.empty()) continue;
                GuardSim& into = chosen ? forks.emplace_back(s) : s;
                if (chosen && !mayFork) {
                    forks.pop_back();
                    continue;
                }
                into.dirIndex = d;
                into.facing = guard::kDirFacing[d];
                into.path = std::move(other);
                enter(into, guard::kWalking);
                chosen = true;
            }
            break;
        }
        case guard::kWalking:
            if (s.moveFramesLeft == 0) {
                if (s.path.empty()) {
                    enter(s, guard::kStanding);
                    // The look-around the guard may start instead: one fork per direction.
                    for (int d = 0; d < 4 && mayFork; ++d) {
                        std::vector<_NODE> line = lineFrom(w, s.pos, d);
                        if (line.empty()) continue;
                        GuardSim& scan = forks.emplace_back(s);
                        scan.state = guard::kLookingAround;
                        scan.dirIndex = d;
                        scan.path = std::move(line);
                        guard::LookAround turn =
                            guard::lookAround(scan.facing, guard::kDirFacing[d]);
                        scan.scanStep = turn.step;
                        scan.scanFramesLeft = turn.frames;
                    }
                    break;
                }
                int frames = guard::cellFrames(w.alarmAt(t));
                const _NODE next = s.path.back();
                Vec2 target = ObjectBase::cellCenter(next.row, next.col);
                s.moveFramesLeft = frames;
                s.moveStep = (target - s.pos) / float(frames);
                s.path.pop_back();
                s.facing = -Tools::getRad(s.pos, target) * guard::kRadToDeg;
            }
            s.pos = s.pos + s.moveStep;
            --s.moveFramesLeft;
            break;
        case guard::kShooting:
        case guard::kRaisingGun:
            // The gun comes down once the hero is out of sight; the guard then stands.
            if (s.stateFrames > s.fireAt + 2) {
                enter(s, guard::kStanding);
                s.path.clear();
            }
            break;
        case guard::kLookingAround:
            if (--s.scanFramesLeft > 0) {
                s.facing += s.scanStep;
            } else {
                enter(s, guard::kWalking);
            }
            break;
        default:
            break;
    }
    ++s.frame;
    bool aiming = guard::aims(s.state);
    bool fires = aiming && s.stateFrames >= s.fireAt - 3 && s.stateFrames <= s.fireAt + 2;
    s.poses.push_back({s.pos.x, s.pos.y, s.facing, !aiming || fires, fires});
}

// Every foreseen future of one living guard: kHorizon + 1 poses each, from now.
std::vector<std::vector<Pose>> foresee(const ObjectEnemy* g, const World& w) {
    GuardSim start;
    start.pos = g->getPosition();
    start.facing = g->facing;
    start.state = g->state;
    start.stateFrames = g->stateFrames;
    start.moveFramesLeft = g->moveFramesLeft;
    start.moveStep = g->moveStep;
    start.path = g->path;
    start.dirIndex = g->dirIndex;
    start.scanFramesLeft = g->scanFramesLeft;
    start.scanStep = g->scanStep;
    // The guard looks again when its gun animation ends: once raised, then every shot.
    start.fireAt =
        g->actionFrames(g->state == guard::kRaisingGun ? guard::kActRaiseGun : guard::kActShoot);
    bool aiming = guard::aims(g->state);
    start.poses.push_back({start.pos.x, start.pos.y, start.facing, !aiming});

    std::vector<std::vector<Pose>> futures;
    std::vector<GuardSim> work{std::move(start)};
    while (!work.empty()) {
        GuardSim s = std::move(work.back());
        work.pop_back();
        while (s.frame < kHorizon) {
            std::vector<GuardSim> forks;
            bool mayFork = int(futures.size() + work.size()) + 1 < kMaxFutures;
            stepGuard(s, w, forks, mayFork);
            for (GuardSim& f : forks) {
                if (int(futures.size() + work.size()) + 1 >= kMaxFutures) break;
                work.push_back(std::move(f));
            }
        }
        futures.push_back(std::move(s.poses));
    }
    return futures;
}

// The game's sighting test with the wider, longer cone.
bool sees(const Pose& g, const Vec2& p, const World& w) {
    if (std::fabs(p.x - g.x) > kConeReach || std::fabs(p.y - g.y) > kConeReach) return false;
    return guard::sees(Vec2(g.x, g.y), g.facing, p, *w.grid, nullptr, kConeDeg, kConeReach);
}

struct Step {
    int row = 0, col = 0;  // the cell to step into (equal to the current cell: wait)
    int arrives = 0;       // frames until the hero stands there
};

// The earliest safe way to a guard over cells and time, from the hero's cell at frame 0.
class Planner {
public:
    Planner(const World& w, std::vector<std::vector<std::vector<Pose>>> futures, int orthFrames,
            int diagFrames, int closeCells)
        : w_(w),
          futures_(std::move(futures)),
          orth_(orthFrames),
          diag_(diagFrames),
          close_(closeCells),
          danger_(size_t(kHorizon + 1) * size_t(w.rows * w.cols), 0) {}

    // The first step of the chosen way; `attack` says the hero stands next to a guard now.
    Step plan(bool* attack, int glance) {
        glance_ = glance;
        struct Node {
            int row, col, t, parent;
        };
        const int cells = w_.rows * w_.cols;
        const int slots = kHorizon / kSlot + 2;
        std::vector<uint8_t> seen(size_t(cells * slots), 0);
        std::vector<Node> nodes;
        using Entry = std::pair<int, int>;  // time, node index
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        nodes.push_back({w_.heroRow, w_.heroCol, 0, -1});
        open.push({0, 0});
        int goal = -1;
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
                goal = index;
                break;
            }
            if (better(index, best)) best = index;
            if (t >= kHorizon) continue;
            for (int d = -1; d < 8; ++d) {
                int r = n.row, c = n.col, frames = kWait;
                if (d >= 0) {
                    static constexpr int dr[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
                    static constexpr int dc[8] = {0, 0, -1, 1, 1, -1, 1, -1};
                    r += dr[d];
                    c += dc[d];
                    if (!w_.free(r, c)) continue;
                    if (d >= 4) {
                        if (!w_.free(n.row + dr[d], n.col) || !w_.free(n.row, n.col + dc[d]))
                            continue;
                        frames = diag_;
                    } else {
                        frames = orth_;
                    }
                }
                int nt = std::min(t + frames, kHorizon);
                size_t key = size_t((r * w_.cols + c) * slots + nt / kSlot);
                if (seen[key]) continue;
                if (!safeMove(n.row, n.col, r, c, t, nt)) continue;
                if (d < 0 && !autoStrikeUnseen(r, c, t, nt)) continue;
                seen[key] = 1;
                nodes.push_back({r, c, nt, index});
                open.push({nt, int(nodes.size() - 1)});
            }
        }
        *attack = goal == 0;
        stuck_ = goal < 0 && nodes.size() == 1;
        int end = goal >= 0 ? goal : best;
        way_.clear();
        strikes_ = goal > 0;
        if (end == 0) return {w_.heroRow, w_.heroCol};
        std::vector<int> chain;
        for (int i = end; i != 0; i = nodes[size_t(i)].parent) chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        way_.push_back({w_.heroRow, w_.heroCol, 0});
        for (int i : chain)
            way_.push_back({nodes[size_t(i)].row, nodes[size_t(i)].col, nodes[size_t(i)].t});
        // The player taps as far along the way as it walks without a wait within one glance,
        // and only where the hero's own path finder walks that very way.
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
            if (autoStrikeUnseen(n.row, n.col, n.t, std::min(n.t + 1, kHorizon))) pick = chain[k];
        }
        return {nodes[size_t(pick)].row, nodes[size_t(pick)].col, nodes[size_t(pick)].t};
    }

    // No step and no wait was safe: the hero is seen wherever it goes.
    bool stuck() const { return stuck_; }

    // Seen wherever it goes: the wait or step whose cell is seen in the fewest of the next
    // frames (the step counts its own cell until halfway); `shot` says that even that one
    // stands in the way of a firing gun.
    Step leastSeen(bool* shot) {
        static constexpr int dr[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
        static constexpr int dc[8] = {0, 0, -1, 1, 1, -1, 1, -1};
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
            for (int u = 1; u <= std::min(frames + kFleeFrames, kHorizon); ++u) {
                int rr = u < frames / 2 ? r0 : r, cc = u < frames / 2 ? c0 : c;
                if (!dangerous(rr, cc, u)) continue;
                seen += shotAt(rr, cc, u) ? kShotCost : 1;
            }
            if (seen < fewest) fewest = seen, best = {r, c, frames};
        }
        *shot = fewest >= kShotCost;
        return best;
    }
    // Whether a guard with its gun up fires into cell (r, c) at frame t.
    bool shotAt(int r, int c, int t) const {
        Vec2 p = ObjectBase::cellCenter(r, c);
        for (const auto& guard : futures_)
            for (const auto& future : guard) {
                const Pose& g = future[size_t(t)];
                if (g.fires && sees(g, p, w_)) return true;
            }
        return false;
    }

    // The guard (index into the futures) of the strike the way ends in.
    int target() const { return target_; }
    // The whole way chosen, from the hero's cell (each cell with the frame the hero stands
    // there), and whether it ends in a strike on target().
    const std::vector<Step>& way() const { return way_; }
    bool strikes() const { return strikes_; }

private:
    // Seen at frame t in cell (r, c) by a guard that is not within close_ cells (a guard
    // that close is struck before its gun is up).
    bool dangerous(int r, int c, int t) {
        uint8_t& memo = danger_[size_t(t) * size_t(w_.rows * w_.cols) + size_t(r * w_.cols + c)];
        if (memo) return memo == 2;
        bool bad = seenBy(r, c, t, -1);
        memo = bad ? 2 : 1;
        return bad;
    }

    // Whether some guard other than `spared` (an index into the futures, -1 for none) may see
    // cell (r, c) at frame t.
    bool seenBy(int r, int c, int t, int spared) const {
        return seenAt(ObjectBase::cellCenter(r, c), r, c, t, spared);
    }

    // The same for the point p in or near cell (r, c).
    bool seenAt(const Vec2& p, int r, int c, int t, int spared) const {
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

    bool safeMove(int r0, int c0, int r1, int c1, int t0, int t1) {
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

    // Standing next to a guard (its likeliest future) at frame t, with the strike on it
    // unseen by the others: the step into its cell and a few frames there after the kill.
    bool nextToGuard(int r, int c, int t) const {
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

    // A hero standing this near a guard strikes it by itself (the level locks onto it):
    // waiting from frame t0 to t1 in cell (r, c) is only as safe as that strike.
    bool autoStrikeUnseen(int r, int c, int t0, int t1) const {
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

    bool strikeUnseen(int r, int c, int gr, int gc, int t, int target) const {
        int step = (r != gr && c != gc) ? diag_ : (r != gr || c != gc) ? orth_ : 0;
        int end = std::min(t + step + kAfterStrike, kHorizon);
        for (int u = t; u <= end; u += 2) {
            bool there = u >= t + step / 2;
            if (seenBy(there ? gr : r, there ? gc : c, u, target)) return false;
        }
        return true;
    }

    // Walking distance in cells from every cell to the nearest guard.
    std::vector<int> guardDistances() const {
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

    const World& w_;
    std::vector<std::vector<std::vector<Pose>>> futures_;
    int orth_, diag_;
    int close_;                    // a guard this many cells away is struck before its gun is up
    std::vector<uint8_t> danger_;  // per frame and cell: 0 not yet known, 1 safe, 2 seen
    bool stuck_ = false;
    mutable int target_ = -1;
    std::vector<Step> way_;
    bool strikes_ = false;
    int glance_ = 0;
};

void tapCell(int row, int col) {
    Vec2 p = ObjectBase::cellCenter(row, col);
    tapMap(p.x, p.y);
}

// The way the player last chose, in frames of the try, which it keeps to until it sees a
// change on screen.
struct Plan {
    std::vector<Step> way;
    ObjectEnemy* strike = nullptr;  // the guard the way ends beside, to strike
};

// One decision at a cell centre: strike, step or wait. Returns the frames until the player
// looks again.
int decide(LayerKiller* level, int frame, Plan* plan) {
    plan->way.clear();
    plan->strike = nullptr;
    ObjPlayer* hero = level->hero;
    World w;
    w.grid = &level->collGrid;
    w.rows = int(level->collGrid.size());
    w.cols = w.rows ? int(level->collGrid.front().size()) : 0;
    w.alarmFrames = level->alarmFlag ? std::max(level->alarmFrames, 1) : 0;
    w.heroRow = ObjectBase::rowOf(hero->getPosition());
    w.heroCol = ObjectBase::colOf(hero->getPosition());

    std::vector<std::vector<std::vector<Pose>>> futures;
    std::vector<ObjectEnemy*> living;
    for (ObjectEnemy* g : level->enemies) {
        if (g->checkIsDead()) continue;
        living.push_back(g);
        futures.push_back(foresee(g, w));
    }
    if (futures.empty()) return 0;
    bool alert = false;
    for (ObjectEnemy* g : level->enemies)
        alert = alert || (!g->checkIsDead() && guard::aims(g->state));
    int glance = alert ? 0 : kGlance;

    int orth = std::max(1, int(80.0f / hero->speed));
    int diag = std::max(1, int(114.0f / hero->speed));
    // The cells the hero walks while a gun comes up, less a step of margin: a guard that
    // near is struck before it can shoot. (Any guard shows how long its gun takes.)
    int raise = 0;
    for (ObjectEnemy* g : level->enemies)
        raise = std::max(raise, g->actionFrames(guard::kActRaiseGun));
    int close = std::clamp(raise / orth - 1, 0, 2);
    Planner planner(w, std::move(futures), orth, diag, close);
    bool attack = false;
    Step step = planner.plan(&attack, glance);
    for (Step cell : planner.way()) plan->way.push_back({cell.row, cell.col, frame + cell.arrives});
    if (planner.strikes()) plan->strike = living[size_t(planner.target())];
    if (attack) {
        // Strike the guard the planner found unwatched to strike.
        ObjectEnemy* g = living[size_t(planner.target())];
        tapMap(g->getPositionX(), g->getPositionY());
        return 0;
    }
    if (planner.stuck()) {
        // Seen whatever it does: strike the guard that aims at it when it is near enough to
        // reach before long, or when no step gets out of a firing gun's way; otherwise get
        // out of the cones as fast as it can.
        ObjectEnemy* g = nearestGuard(level, w.heroRow, w.heroCol, true);
        bool shot = false;
        Step flee = planner.leastSeen(&shot);
        bool near = g &&
                    std::abs(ObjectBase::rowOf(g->getPosition()) - w.heroRow) <= kStrikeReach &&
                    std::abs(ObjectBase::colOf(g->getPosition()) - w.heroCol) <= kStrikeReach;
        if (g && (near || shot)) {
            tapMap(g->getPositionX(), g->getPositionY());
            return 0;
        }
        if (flee.row != w.heroRow || flee.col != w.heroCol)
            tapCell(flee.row, flee.col);
        else if (!level->heroPath.empty())
            tapCell(w.heroRow, w.heroCol);
        return 0;
    }
    if (step.row == w.heroRow && step.col == w.heroCol) {
        // Wait here: a tap on the hero's own cell finds no way and stops the walk.
        if (!level->heroPath.empty()) tapCell(w.heroRow, w.heroCol);
        return 0;
    }
    tapCell(step.row, step.col);
    // The player looks again when the hero gets there, or after a glance.
    return glance > 0 ? std::min(glance, std::max(step.arrives, 1)) : 0;
}

class CarefulPlayer : public Player {
public:
    explicit CarefulPlayer(int reactionFrames) : reaction_(reactionFrames) {}

    void startTry() override {
        restUntil_ = 0;
        nextLook_ = 0;
        alarm_ = false;
        kills_ = 0;
        noticeAt_ = -1;
        plan_ = Plan();
        planIndex_ = 0;
    }

    void onFrame(LayerKiller* level, int frame) override {
        ObjPlayer* hero = level->hero;
        // A change on screen catches the eye: a guard that raises its gun, stops, sets off,
        // starts to turn, or the alarm. The player sees it a reaction time later: until then
        // it does not look again, and then it looks at once.
        // The alarm a kill sets off is no news to the player who struck.
        bool changed = level->alarmFlag && !alarm_ && level->killCount == kills_;
        kills_ = level->killCount;
        for (ObjectEnemy* g : level->enemies)
            changed = changed || (!g->checkIsDead() && g->stateFrames == 1);
        alarm_ = level->alarmFlag;
        if (changed && noticeAt_ < 0) {
            noticeAt_ = frame + reaction_;
            nextLook_ = std::min(nextLook_, noticeAt_);
        }
        if (noticeAt_ >= 0 && frame < noticeAt_) {
            keepToPlan(level, frame);
            return;
        }
        // A strike under way follows its guard by itself.
        if (level->lockEnemy && !level->lockEnemy->checkIsDead()) return;
        bool atCentre = hero->state == 0 || (hero->state == 1 && hero->moveFramesLeft == 0);
        if (!atCentre) return;
        if (hero->state == 0 && frame < restUntil_) return;
        if (frame < nextLook_) return;
        int r = ObjectBase::rowOf(hero->getPosition()), c = ObjectBase::colOf(hero->getPosition());
        noticeAt_ = -1;
        nextLook_ = frame + decide(level, frame, &plan_);
        planIndex_ = 0;
        bool stays = level->heroPath.empty() && r == ObjectBase::rowOf(hero->getPosition()) &&
                     c == ObjectBase::colOf(hero->getPosition()) && !level->lockEnemy;
        restUntil_ = stays ? frame + kWait : 0;
    }

private:
    // Before it sees a change the player keeps to the way it chose: at each cell of it it
    // taps the next one when the way leaves, and at its end strikes the guard it led to.
    void keepToPlan(LayerKiller* level, int frame) {
        ObjPlayer* hero = level->hero;
        if (level->lockEnemy || !level->heroPath.empty() || hero->state != 0) return;
        int r = ObjectBase::rowOf(hero->getPosition()), c = ObjectBase::colOf(hero->getPosition());
        const std::vector<Step>& way = plan_.way;
        while (planIndex_ + 1 < way.size() &&
               (way[planIndex_].row != r || way[planIndex_].col != c))
            ++planIndex_;
        if (planIndex_ >= way.size() || way[planIndex_].row != r || way[planIndex_].col != c)
            return;
        // Stand out the waits: the way leaves this cell after its last frame here.
        size_t last = planIndex_;
        while (last + 1 < way.size() && way[last + 1].row == r && way[last + 1].col == c) ++last;
        planIndex_ = last;
        if (last + 1 < way.size()) {
            if (frame >= way[last].arrives) tapCell(way[last + 1].row, way[last + 1].col);
            return;
        }
        ObjectEnemy* g = plan_.strike;
        if (g && !g->checkIsDead() && std::abs(ObjectBase::rowOf(g->getPosition()) - r) <= 1 &&
            std::abs(ObjectBase::colOf(g->getPosition()) - c) <= 1)
            tapMap(g->getPositionX(), g->getPositionY());
    }

    int reaction_;
    Plan plan_;
    size_t planIndex_ = 0;
    int restUntil_ = 0;
    int nextLook_ = 0;
    bool alarm_ = false;
    int kills_ = 0;
    int noticeAt_ = -1;  // the frame the player sees a change it has not yet seen (-1: none)
};

}  // namespace

std::unique_ptr<Player> makeCarefulPlayer(int reactionFrames) {
    return std::make_unique<CarefulPlayer>(reactionFrames);
}

}  // namespace nv::autoplay
