// nightvane-tool commands register themselves here; ToolMain dispatches on the first
// argument. Each command lives in a file of its own (MapDump.cpp, PathCommand.cpp, ...).
#pragma once

#include <string>
#include <vector>

namespace nvtool {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* usage, CommandFn fn);
};

}  // namespace nvtool

// Usage: NV_TOOL_COMMAND(map_dump, "map-dump", "map-dump FILE", runMapDump);
#define NV_TOOL_COMMAND(id, name, usage, fn) \
    static ::nvtool::CommandRegistrar nvToolCommand_##id(name, usage, fn)
