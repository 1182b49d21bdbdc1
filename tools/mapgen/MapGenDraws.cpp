// Reading the table of generator draws.
#include "MapGenDraws.h"

#include <sstream>

namespace mapgen {

namespace {

constexpr int kMaxLevel = 100000;

}  // namespace

std::optional<DrawTable> parseDraws(const std::string& text, std::string* error) {
    DrawTable table;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) continue;  // blank or comment only
        std::istringstream values(line);
        long long level = 0, draw = 0;
        std::string rest;
        auto fail = [&](const std::string& fault) {
            if (error) *error = "line " + std::to_string(number) + ": " + fault;
            return std::nullopt;
        };
        if (!(values >> level >> draw) || (values >> rest))
            return fail("wants two whole numbers, LEVEL DRAW");
        if (level < 1 || level > kMaxLevel) return fail("level out of range");
        if (draw < 0 || draw > kMaxDraw) return fail("draw out of range");
        if (!table.emplace(static_cast<int>(level), static_cast<int>(draw)).second)
            return fail("level " + std::to_string(level) + " listed twice");
    }
    return table;
}

}  // namespace mapgen
