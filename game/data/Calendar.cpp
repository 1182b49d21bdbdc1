// Day numbers from local dates, and the first-visit / new-day bookkeeping.
#include "data/Calendar.h"

#include <algorithm>
#include <chrono>

#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/platform/Clock.h"

MyDate Calendar::fromLocalTime(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_yday};
}

MyDate Calendar::getcurrTime() {
    return fromLocalTime(nv::Clock::localNow());
}

int Calendar::GetAbsDays(const MyDate& date) {
    using namespace std::chrono;
    const int y = std::clamp(date.year, 1, 999999);
    const auto m = static_cast<unsigned>(std::clamp(date.month, 1, 12));
    // The Gregorian calendar repeats every 400 years (146097 days); <chrono> counts the days
    // inside one cycle, whose years it covers. A day past the month's end (a damaged date)
    // runs on into the next month.
    constexpr int kCycleDays = 146097;
    const int cycles = (y - 1) / 400;
    const sys_days monthStart = year{(y - 1) % 400 + 1} / month{m} / 1;
    const sys_days dayZero = year{1} / January / 1;
    return cycles * kCycleDays + static_cast<int>((monthStart - dayZero).count()) +
           std::clamp(date.day, 1, 31) - 1;
}

bool Calendar::rebaseFutureDays(int today) {
    bool moved = false;
    for (int* day : {&uiData::lastAllDays, &uiData::last7AllDays}) {
        if (*day <= today) continue;
        *day = today;
        moved = true;
    }
    return moved;
}

bool Calendar::recordVisitDay(int today) {
    if (uiData::firstAllDays == 0) {
        uiData::firstAllDays = today;
        uiData::lastAllDays = today;
    } else if (uiData::lastAllDays < today) {
        uiData::lastAllDays = today;
    } else {
        // Today's win count stays: the rating was offered on what now counts as today.
        if (!rebaseFutureDays(today)) return false;
        uiRms::writeRMS();
        return true;
    }
    // The login claim may lie in the future while the last visit does not.
    rebaseFutureDays(today);
    // A new day lets the level-won panel offer the rating once more.
    uiData::winCountCurDay = 0;
    uiRms::writeRMS();
    return true;
}

bool Calendar::recordVisitDay() {
    return recordVisitDay(GetAbsDays(getcurrTime()));
}
