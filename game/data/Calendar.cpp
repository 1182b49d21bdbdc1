// Day numbers from local dates, and the first-visit / new-day bookkeeping.
#include "data/Calendar.h"

#include <algorithm>

#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/platform/Clock.h"

namespace {

bool isLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

}  // namespace

MyDate Calendar::fromLocalTime(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_yday};
}

MyDate Calendar::getcurrTime() {
    return fromLocalTime(nv::Clock::localNow());
}

int Calendar::GetAbsDays(const MyDate& date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = std::clamp(date.year, 1, 999999);
    const int month = std::clamp(date.month, 1, 12);
    const int y = year - 1;
    int days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += kMonthDays[m - 1] + (m == 2 && isLeapYear(year) ? 1 : 0);
    return days + std::clamp(date.day, 1, 31) - 1;
}

bool Calendar::recordVisitDay(int today) {
    if (uiData::firstAllDays == 0) {
        uiData::firstAllDays = today;
        uiData::lastAllDays = today;
    } else if (uiData::lastAllDays < today) {
        uiData::lastAllDays = today;
    } else {
        return false;
    }
    // A new day lets the level-won panel offer the rating once more.
    uiData::winCountCurDay = 0;
    uiRms::writeRMS();
    return true;
}

bool Calendar::recordVisitDay() {
    return recordVisitDay(GetAbsDays(getcurrTime()));
}
