// Sections of the headless runner's `dump` line beyond the engine's own ("frame", "scene",
// "layers", "render"). Each subsystem adds its section from a file of its own in this
// folder:
//
//     static std::optional<nlohmann::json> dumpData() { ... }
//     NV_DUMP_SECTION(data, "data", dumpData);
//
// A function returning nullopt leaves its key out of that dump (for example "level" while
// no level runs). Sections appear in the order of their keys, after "layers".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nv::runner {

using DumpSectionFn = std::optional<nlohmann::json> (*)();

struct DumpSection {
    std::string key;
    DumpSectionFn fn;
};

// Registers a section; always returns true (for use in a static initialiser).
bool registerDumpSection(const char* key, DumpSectionFn fn);
// Every registered section, sorted by key.
std::vector<DumpSection> dumpSections();

}  // namespace nv::runner

#define NV_DUMP_SECTION(id, key, fn)                        \
    [[maybe_unused]] static const bool nvDumpSection_##id = \
        ::nv::runner::registerDumpSection(key, fn)
