// The autoplay players on one map: each player plays it once per seed in a headless runner
// of its own (`nightvane --headless --map FILE --level N --autoplay 1 --player P --seed S`,
// a fresh data folder each), and the figures of its plays. Used by map-report and by
// mapgen --report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nvtool {

// The players the runner has, in the order the reports list them.
const std::vector<std::string>& reportPlayers();

// One play: up to five tries of the level.
struct MapPlay {
    unsigned seed = 0;
    bool won = false;
    int tries = 0;
    int frames = 0;  // over every try
};

struct PlayerFigures {
    std::string player;
    std::vector<MapPlay> plays;  // by seed
    double firstTryRate() const;
    double meanTries() const;
    int losses() const;      // plays not won within the five tries
    double seconds() const;  // mean time a play of the level takes, every try counted
    // The figures, and with `withPlays` every play by seed.
    nlohmann::ordered_json json(bool withPlays = true) const;
};

struct PlayRequest {
    std::string runner;  // the `nightvane` program
    std::string map;     // the map file
    int level = 1;       // whose rules it is played by
    int seeds = 5;       // C-library seeds 1..seeds
    int jobs = 4;        // runners at once
};

// The figures of every player, in reportPlayers() order; nullopt with one line in `error`
// when a runner cannot be started or reports no result.
std::optional<std::vector<PlayerFigures>> playMap(const PlayRequest& request, std::string* error);

// The runner: `given` when not empty, else the `nightvane` of the build this tool belongs to
// (runners/ beside tools/). Empty with `error` filled when there is none.
std::string findRunner(const std::string& given, std::string* error);

// The players' figures as one table, a line per player.
std::string figuresTable(const std::vector<PlayerFigures>& figures);

}  // namespace nvtool
