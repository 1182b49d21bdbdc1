// The table of generator draws: which draw of its map each level ships, chosen by playing
// several draws (tools/mapgen/pick_draws.py). Draw d of a level is the map the generator
// makes for it with seed + d, and a draw may also be made some steps harder than the level's
// own curve (MapGenLayout.h); levels the table does not list take draw 0 at their own curve.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace mapgen {

struct Draw {
    int offset = 0;  // added to the seed
    int harder = 0;  // steps beyond the level's curve
};

using DrawTable = std::map<int, Draw>;  // level -> draw

constexpr int kMaxDraw = 1000;

// Reads "LEVEL DRAW [HARDER]" lines ('#' starts a comment, blank lines are skipped). On a
// fault, nothing is returned and error holds one line naming the line number and the fault.
std::optional<DrawTable> parseDraws(const std::string& text, std::string* error);

// The draw the level takes under the table.
inline Draw drawOf(const DrawTable& table, int level) {
    auto it = table.find(level);
    return it == table.end() ? Draw{} : it->second;
}

}  // namespace mapgen
