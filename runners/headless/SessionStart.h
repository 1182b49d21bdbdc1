// The head of a recorded session's script: what the session began with, set before the
// game launches when the script is replayed.
//
//     options --seed 7 --date 2027-01-02 --size 720x1280 --level 3
//     save 0000000001000001...        (the save record's bytes in hex; "save none" when
//                                     there was no record, "save empty" for an empty file)
//
// `options` takes the command-line options that shape a session (isSessionOption); options
// on the replaying command line win over it. `save` puts that record (or no record) in the
// data folder before launch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Script.h"

namespace nv::runner {

struct SessionStart {
    std::vector<std::string> options;
    bool saveGiven = false;             // a `save` line was there
    std::optional<std::string> record;  // its bytes; nullopt = no record file at all
};

// Takes the leading `options` and `save` lines off `lines`. False with one line in `error`
// ("LINE: why") when one is malformed.
bool takeSessionStart(std::vector<ScriptLine>& lines, SessionStart* start, std::string* error);

// The two lines that begin a recorded script.
std::string sessionStartText(const SessionStart& start);

}  // namespace nv::runner
