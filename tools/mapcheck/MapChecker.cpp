// The map checker: whether a level map has everything the level reads and can be played.
// Shared by `nightvane-tool map-check` and `map-report` and by the desktop runner's reload of
// an edited map. Checks that the hero's spawn cell and the cell above it (the entrance step)
// are free, the door stands on a free cell, every guard stands on a free cell that the hero
// can reach from the spawn, no guard has every cell next to it in another guard's cone at
// the start (it could not be struck unseen), and on the tutorial map the three highlighted
// cells are free and reachable.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/TmxMap.h"
#include "level/LevelMap.h"
#include "mapcheck/MapChecker.h"
#include "mapgen/MapGenReach.h"
#include "mapgen/MapGenSight.h"

namespace {

// The cells the tutorial steps highlight, in step order.
constexpr int kTeachCells[3][2] = {{10, 4}, {7, 6}, {4, 1}};
constexpr const char* kTeachMapName = "map_teach.tmx";

struct Cell {
    int row = 0;
    int col = 0;
};

std::string cellText(Cell c) {
    return "(" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")";
}

const nv::ValueMap* findObject(const LevelMap& level, const char* group, const std::string& name) {
    auto it = level.groups.find(group);
    if (it == level.groups.end()) return nullptr;
    for (const nv::ValueMap& obj : it->second) {
        auto n = obj.find("name");
        if (n != obj.end() && n->second.asString() == name) return &obj;
    }
    return nullptr;
}

// The cell the level places an actor on: the map point divided by the tile size, in
// integer division as the game converts positions.
bool objectCell(const nv::ValueMap& obj, const LevelMapGeometry& geo, Cell* out) {
    auto x = obj.find("x"), y = obj.find("y");
    if (x == obj.end() || y == obj.end()) return false;
    // A position off the map is reported by the content check, once.
    const float fx = x->second.asFloat(), fy = y->second.asFloat();
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < 0 || fy < 0 ||
        fx >= float(geo.curMapWidth) || fy >= float(geo.curMapHight))
        return false;
    out->row = x->second.asInt() / geo.curTiledWidth;
    out->col = y->second.asInt() / geo.curTiledHight;
    return true;
}

std::string cellFault(const CollisionGrid& grid, Cell c) {
    if (c.row < 0 || c.col < 0 || c.row >= static_cast<int>(grid.size()) ||
        c.col >= static_cast<int>(grid[c.row].size()))
        return "is outside the map";
    if (grid[c.row][c.col] == 1) return "is a wall";
    if (grid[c.row][c.col] != 0)
        return "holds collision value " + std::to_string(grid[c.row][c.col]);
    return {};
}

class MapChecker {
public:
    explicit MapChecker(std::string file) : file_(std::move(file)) {}

    std::vector<std::string> run() {
        std::string error;
        // With the level's size limit: a map too large to play is refused from its header.
        std::optional<nv::TmxMap> map = nv::TmxMap::loadFile(file_, &error, kLevelMapMaxSide);
        if (!map) return {error};
        for (const std::string& missing : checkLevelMapContent(*map)) problem(missing);
        // The level refuses a map with any of those faults before it plays it, so its play
        // is not checked: each fault is said once, not again as its consequences.
        if (!problems_.empty()) return problems_;
        LevelMap level = readLevelMap(*map);
        if (level.geometry.curTiledWidth <= 0 || level.geometry.curTiledHight <= 0) {
            problem("the tile size is zero");
            return problems_;
        }
        checkPlay(level);
        return problems_;
    }

private:
    void problem(const std::string& text) { problems_.push_back(file_ + ": " + text); }

    void checkPlay(const LevelMap& level) {
        const CollisionGrid& grid = level.grid;
        Cell spawn;
        const nv::ValueMap* player = findObject(level, kGroupPlayer, "Player");
        bool haveSpawn = player && objectCell(*player, level.geometry, &spawn);
        if (haveSpawn) {
            if (std::string f = cellFault(grid, spawn); !f.empty()) {
                problem("the hero's spawn cell " + cellText(spawn) + " " + f);
                haveSpawn = false;  // nothing can be reached from it: say so only once
            }
            Cell above{spawn.row, spawn.col + 1};
            if (std::string f = cellFault(grid, above); !f.empty())
                problem("the cell " + cellText(above) + " above the hero's spawn " + f +
                        " (the hero steps up into it when the level starts)");
        }

        Cell door;
        const nv::ValueMap* doorObj = findObject(level, kGroupDoors, "Door_0");
        if (doorObj && objectCell(*doorObj, level.geometry, &door))
            if (std::string f = cellFault(grid, door); !f.empty())
                problem("the door's cell " + cellText(door) + " " + f);

        // Without a usable spawn nothing can be reached; the spawn problem is reported above.
        mapgen::Reach reach(grid, haveSpawn ? spawn.row : -1, haveSpawn ? spawn.col : -1);
        auto enemys = level.groups.find(kGroupEnemys);
        size_t guards = enemys == level.groups.end() ? 0 : enemys->second.size();
        if (enemys != level.groups.end() && guards == 0)
            problem("\"Objects_Enemys\" has no guards: the level would be won at once");
        std::vector<const nv::ValueMap*> ordered;
        if (enemys != level.groups.end()) ordered = guardsInOrder(enemys->second);
        mapgen::MapPlan sight = sightPlan(grid);
        std::vector<std::string> names;
        for (size_t i = 1; i <= guards; ++i) {
            std::string name = "Enemy" + std::to_string(i);
            const nv::ValueMap* obj = ordered[i - 1];
            Cell c;
            if (!obj || !objectCell(*obj, level.geometry, &c)) continue;  // reported above
            if (std::string f = cellFault(grid, c); !f.empty()) {
                problem(name + "'s cell " + cellText(c) + " " + f);
                continue;
            }
            if (haveSpawn && !reach.reached(c.row, c.col))
                problem(name + " at " + cellText(c) + " cannot be reached from the hero's spawn");
            auto rotation = obj->find("rotation");
            // Clamped to 1..4 before the step to 0..3, as the level does: no overflow.
            int facing =
                rotation == obj->end() ? 0 : std::clamp(rotation->second.asInt(), 1, 4) - 1;
            sight.guards.push_back({c.row, c.col, facing});
            names.push_back(name);
        }
        // On reward maps guards never shoot (they hunt the hero instead): no cone to avoid.
        if (std::filesystem::path(file_).filename().string().rfind("map_reward_", 0) != 0)
            checkWaysIn(sight, names);

        if (std::filesystem::path(file_).filename() == kTeachMapName) {
            for (int step = 0; step < 3; ++step) {
                Cell c{kTeachCells[step][0], kTeachCells[step][1]};
                std::string what =
                    "tutorial step " + std::to_string(step) + "'s cell " + cellText(c);
                if (std::string f = cellFault(grid, c); !f.empty())
                    problem(what + " " + f);
                else if (haveSpawn && !reach.reached(c.row, c.col))
                    problem(what + " cannot be reached from the hero's spawn");
            }
        }
    }

    // The collision grid as the sight model reads it: x is the row, y the col.
    static mapgen::MapPlan sightPlan(const CollisionGrid& grid) {
        int w = static_cast<int>(grid.size());
        int h = w ? static_cast<int>(grid.front().size()) : 0;
        mapgen::MapPlan plan(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h && y < static_cast<int>(grid[x].size()); ++y)
                plan.set(x, y, grid[x][y] == 1 ? mapgen::Cell::Wall : mapgen::Cell::Floor);
        return plan;
    }

    // A guard is struck unseen from a cell next to it that no other guard watches when
    // play begins; one with none is a wall, not a puzzle.
    void checkWaysIn(const mapgen::MapPlan& plan, const std::vector<std::string>& names) {
        if (int g = mapgen::guardWithoutWayIn(plan); g >= 0)
            problem(names[size_t(g)] + ": every cell next to it lies in another guard's cone");
    }

    std::string file_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkMapFile(const std::string& file) {
    return MapChecker(file).run();
}
