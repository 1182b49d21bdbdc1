// The dump's "data" section: every changeable member of the data store by its name, and the
// sound manager's two switches as the save record names them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DumpSections.h"
#include "data/uiDataMembers.h"
#include "sound/MusicHelper.h"

namespace {

struct ToJson {
    nlohmann::json out = nlohmann::json::object();

    void integer(const char* name, int v) { out[name] = v; }
    void flag(const char* name, bool v) { out[name] = v; }
    void integers(const char* name, const int* v, int count) {
        out[name] = std::vector<int>(v, v + count);
    }
    // A name from a damaged record need not be valid UTF-8; it is shown with replacement
    // characters rather than failing the whole dump.
    void text(const char* name, const std::string& v) {
        const std::string safe =
            nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out[name] = nlohmann::json::parse(safe);
    }
};

std::optional<nlohmann::json> dumpData() {
    ToJson data;
    visitDataMembers(data);
    data.out["m_bPlayMusic"] = MusicHelper::shared()->getm_bPlayMusic();
    data.out["m_bPlayEffect"] = MusicHelper::shared()->getm_bPlayEffect();
    return data.out;
}

}  // namespace

NV_DUMP_SECTION(data, "data", dumpData);
