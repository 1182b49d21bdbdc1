// The difficulty model (see MapGenSight.h), in plain arithmetic on the plan's cells.
#include "MapGenSight.h"

#include <cmath>
#include <cstdlib>

namespace mapgen {

namespace {

constexpr double kCell = 80.0;
constexpr int kSamples = 15;
constexpr double kSampleStep = 16.0;
constexpr int kStandFrames = 61;  // a guard stands this long before it walks on
constexpr int kCellFrames = 40;   // and walks a cell in this many frames
constexpr int kApproach = 2;

bool blocked(const MapPlan& plan, double px, double py) {
    if (px < 0 || py < 0) return true;
    int x = int(px / kCell), y = int(py / kCell);
    return plan.at(x, y) != Cell::Floor;
}

// The cells of a patrol line from (x, y) along `facing`, the post left out.
std::vector<std::pair<int, int>> patrolLine(const MapPlan& plan, const GuardPlan& g) {
    std::vector<std::pair<int, int>> line;
    for (int x = g.x + kStepX[g.facing], y = g.y + kStepY[g.facing]; plan.isFloor(x, y);
         x += kStepX[g.facing], y += kStepY[g.facing])
        line.push_back({x, y});
    return line;
}

}  // namespace

bool coneSees(const MapPlan& plan, int gx, int gy, int facing, int tx, int ty) {
    double fx = (gx + 0.5) * kCell, fy = (gy + 0.5) * kCell;
    double dx = (tx - gx) * kCell, dy = (ty - gy) * kCell;
    int cx = tx - gx, cy = ty - gy;
    int d2 = cx * cx + cy * cy;
    if (d2 == 0 || d2 > 9) return false;  // beyond three cells
    // Inside the 90-degree cone: at most 45 degrees off the facing (cos^2 45 = 1/2).
    int along = cx * kStepX[facing] + cy * kStepY[facing];
    if (along <= 0 || 2 * along * along < d2) return false;
    // Correctly rounded square root and divisions keep the samples the same on every machine.
    double dist = std::sqrt(double(d2)) * kCell;
    for (int i = 1; i <= kSamples; ++i) {
        double s = kSampleStep * i / dist;
        if (blocked(plan, fx + dx * s, fy + dy * s)) return false;
    }
    return true;
}

int watchShare(const MapPlan& plan, const GuardPlan& g, int x, int y) {
    std::vector<std::pair<int, int>> line = patrolLine(plan, g);
    int total = kStandFrames, seen = coneSees(plan, g.x, g.y, g.facing, x, y) ? kStandFrames : 0;
    for (size_t i = 0; i < line.size(); ++i) {
        auto [lx, ly] = line[i];
        // The last cell of the line is a post too: the guard stands there before it turns.
        int frames = i + 1 == line.size() ? kCellFrames + kStandFrames : kCellFrames;
        total += frames;
        if (coneSees(plan, lx, ly, g.facing, x, y)) seen += frames;
    }
    return int(int64_t(seen) * 1000 / total);
}

std::vector<std::pair<int, int>> approachCells(const MapPlan& plan, const GuardPlan& g) {
    std::vector<std::pair<int, int>> cells;
    for (int dx = -kApproach; dx <= kApproach; ++dx)
        for (int dy = -kApproach; dy <= kApproach; ++dy)
            if ((dx || dy) && plan.isFloor(g.x + dx, g.y + dy))
                cells.push_back({g.x + dx, g.y + dy});
    return cells;
}

int approachExposure(const MapPlan& plan, std::vector<int>* perGuard) {
    if (perGuard) perGuard->clear();
    if (plan.guards.empty()) return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < plan.guards.size(); ++i) {
        std::vector<std::pair<int, int>> cells = approachCells(plan, plan.guards[i]);
        int64_t watched = 0;
        for (auto [x, y] : cells) {
            // Unwatched share left after every other guard: independent chances multiply.
            double free = 1.0;
            for (size_t j = 0; j < plan.guards.size(); ++j)
                if (j != i) free *= 1.0 - watchShare(plan, plan.guards[j], x, y) / 1000.0;
            watched += int64_t(std::lround((1.0 - free) * 1000));
        }
        int exposure = cells.empty() ? 0 : int(watched / int64_t(cells.size()));
        if (perGuard) perGuard->push_back(exposure);
        sum += exposure;
    }
    return int(sum / int64_t(plan.guards.size()));
}

int guardWithoutWayIn(const MapPlan& plan, size_t from) {
    for (size_t i = from; i < plan.guards.size(); ++i) {
        const GuardPlan& g = plan.guards[i];
        bool any = false, open = false;
        for (int dx = -1; dx <= 1 && !open; ++dx)
            for (int dy = -1; dy <= 1 && !open; ++dy) {
                int x = g.x + dx, y = g.y + dy;
                if ((!dx && !dy) || !plan.isFloor(x, y)) continue;
                any = true;
                bool watched = false;
                for (size_t j = 0; j < plan.guards.size() && !watched; ++j) {
                    const GuardPlan& o = plan.guards[j];
                    watched = j != i && coneSees(plan, o.x, o.y, o.facing, x, y);
                }
                open = !watched;
            }
        if (any && !open) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace mapgen
