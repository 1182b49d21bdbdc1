// The registry behind NV_DUMP_SECTION.
#include "DumpSections.h"

#include <algorithm>

namespace nv::runner {

namespace {
// Filled by static initialisers before main, read on the game thread.
std::vector<DumpSection>& registry() {
    static std::vector<DumpSection> sections;
    return sections;
}
}  // namespace

bool registerDumpSection(const char* key, DumpSectionFn fn) {
    registry().push_back({key, fn});
    return true;
}

std::vector<DumpSection> dumpSections() {
    std::vector<DumpSection> sorted = registry();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DumpSection& a, const DumpSection& b) { return a.key < b.key; });
    return sorted;
}

}  // namespace nv::runner
