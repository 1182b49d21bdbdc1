// The wall clock as the game sees it: local time from the C library, or a fixed local
// date set by the headless runner (`--date`, the script's `date`) so that day-based
// features are reproducible.
#pragma once

#include <ctime>

namespace nv {

class Clock {
public:
    // From now on the local date is y-m-d (time of day 12:00:00, away from any
    // daylight-saving edge). Returns false, changing nothing, for an impossible date.
    static bool setFixedDate(int year, int month, int day);
    static void clearFixedDate();
    static bool hasFixedDate();

    // Local broken-down time (tm_year counts from 1900, tm_mon from 0, as in <ctime>).
    static std::tm localNow();
    // Seconds since the epoch matching localNow().
    static std::time_t now();

    // Parses "YYYY-MM-DD" into its numbers; false when malformed or impossible.
    static bool parseDate(const char* text, int* year, int* month, int* day);
};

}  // namespace nv
