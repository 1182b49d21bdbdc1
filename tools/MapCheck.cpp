// nightvane-tool map-check FILE...: runs the map checker (mapcheck/MapChecker.h) on each
// file. Prints one line "FILE: problem" per problem; exits 1 if there is any.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "mapcheck/MapChecker.h"

namespace {

int runMapCheck(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: nightvane-tool map-check FILE...\n");
        return 2;
    }
    int problems = 0;
    for (const std::string& file : args) {
        for (const std::string& line : checkMapFile(file)) {
            std::printf("%s\n", line.c_str());
            ++problems;
        }
    }
    std::fflush(stdout);
    return problems > 0 ? 1 : 0;
}

}  // namespace

NV_TOOL_COMMAND(map_check, "map-check", "map-check FILE...", runMapCheck);
