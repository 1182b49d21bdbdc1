// The dump's "host" section: the calls the game made on the stand-in host since the
// previous dump, as [{"method", "args"}] with strings as strings and numbers as numbers.
#include <optional>

#include "DumpSections.h"
#include "engine/platform/StandInHost.h"

namespace {

nlohmann::json argJson(const nv::JavaArg& a) {
    switch (a.kind) {
        case nv::JavaArg::Kind::String:
            return a.text;
        case nv::JavaArg::Kind::Bool:
            return a.number != 0;
        case nv::JavaArg::Kind::Int:
        case nv::JavaArg::Kind::Long:
            break;
    }
    return a.number;
}

std::optional<nlohmann::json> dumpHost() {
    auto* host = dynamic_cast<nv::StandInHost*>(&nv::NativeBridge::get());
    if (!host) return std::nullopt;
    nlohmann::json out = nlohmann::json::array();
    for (const auto& call : host->takeCalls()) {
        nlohmann::json args = nlohmann::json::array();
        for (const auto& a : call.args) args.push_back(argJson(a));
        out.push_back({{"method", call.method}, {"args", args}});
    }
    return out;
}

}  // namespace

NV_DUMP_SECTION(host, "host", dumpHost);
