// The table of generator draws: which draw of its map each level ships, chosen by playing
// several draws (tools/mapgen/pick_draws.py). Draw d of a level is the map the generator
// makes for it with seed + d; levels the table does not list take draw 0.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace mapgen {

using DrawTable = std::map<int, int>;  // level -> draw

constexpr int kMaxDraw = 1000;

// Reads "LEVEL DRAW" lines ('#' starts a comment, blank lines are skipped). On a fault,
// nothing is returned and error holds one line naming the line number and the fault.
std::optional<DrawTable> parseDraws(const std::string& text, std::string* error);

// The seed that generates the level's map under the table.
inline unsigned long long drawSeed(const DrawTable& table, int level, unsigned long long seed) {
    auto it = table.find(level);
    return it == table.end() ? seed : seed + static_cast<unsigned long long>(it->second);
}

}  // namespace mapgen
