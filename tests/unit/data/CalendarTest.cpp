// Day numbers and the home screen's once-a-day bookkeeping.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "DataFixture.h"
#include "data/Calendar.h"
#include "engine/platform/Clock.h"

namespace {

MyDate date(int y, int m, int d) {
    return {y, m, d, 0, 0, 0, 0};
}
int days(int y, int m, int d) {
    return Calendar::GetAbsDays(date(y, m, d));
}

TEST(Calendar, DayNumbersCountFromTheFirstOfJanuaryOfYearOne) {
    EXPECT_EQ(days(1, 1, 1), 0);
    EXPECT_EQ(days(1, 1, 2), 1);
    EXPECT_EQ(days(2, 1, 1), 365);
    EXPECT_EQ(days(2024, 12, 31) + 1, days(2025, 1, 1));
    EXPECT_EQ(days(1999, 12, 31) + 1, days(2000, 1, 1));
    // Proleptic Gregorian ordinals, counted from 0.
    EXPECT_EQ(days(1970, 1, 1), 719162);
    EXPECT_EQ(days(2026, 12, 23), 739972);
    EXPECT_EQ(days(9999, 12, 31), Calendar::kLastDay);
    // The time of day does not matter.
    EXPECT_EQ(Calendar::GetAbsDays({2026, 3, 1, 23, 59, 59, 59}), days(2026, 3, 1));
}

TEST(Calendar, FirstOfMarchFollowsTheLeapYearRules) {
    struct Case {
        int year;
        int gap;  // days from 28 February to 1 March
    } cases[] = {{2000, 2}, {2400, 2}, {2024, 2}, {4, 2}, {1900, 1}, {2100, 1}, {2023, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(days(c.year, 3, 1) - days(c.year, 2, 28), c.gap) << c.year;
}

TEST(Calendar, DamagedDatesGiveANumberWithoutOverflow) {
    EXPECT_EQ(days(0, 1, 1), 0);
    EXPECT_EQ(days(-5, 13, 40), days(1, 12, 31));
    EXPECT_GT(days(2026, 1, 2147483647), 0);
}

TEST(Calendar, CurrentTimeFollowsTheFixedDateAndTheLocalZone) {
    nv::Clock::setFixedDate(2026, 3, 1);
    const MyDate fixed = Calendar::getcurrTime();
    EXPECT_EQ(fixed.year, 2026);
    EXPECT_EQ(fixed.month, 3);
    EXPECT_EQ(fixed.day, 1);
    EXPECT_EQ(fixed.yearDay, 59);
    nv::Clock::clearFixedDate();

    // The same moment is a later day fourteen hours east of UTC than twelve hours west.
    const char* saved = std::getenv("TZ");
    const std::string oldTz = saved ? saved : "";
    setenv("TZ", "EAST-14", 1);
    tzset();
    const int east = Calendar::GetAbsDays(Calendar::getcurrTime());
    setenv("TZ", "WEST+12", 1);
    tzset();
    const int west = Calendar::GetAbsDays(Calendar::getcurrTime());
    if (saved)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_GE(east - west, 1);
    EXPECT_LE(east - west, 2);
}

using DayBook = DataTest;

TEST_F(DayBook, SavesOnTheFirstVisitAndOnEachLaterDayOnly) {
    const int today = days(2026, 12, 31);
    uiData::winCountCurDay = 1;
    EXPECT_TRUE(Calendar::recordVisitDay(today));
    EXPECT_EQ(uiData::firstAllDays, today);
    EXPECT_EQ(uiData::lastAllDays, today);
    EXPECT_EQ(uiData::winCountCurDay, 0);
    EXPECT_TRUE(std::filesystem::exists(recordFile()));

    // Same day again: nothing changes, nothing is written.
    std::filesystem::remove(recordFile());
    uiData::winCountCurDay = 1;
    EXPECT_FALSE(Calendar::recordVisitDay(today));
    EXPECT_EQ(uiData::winCountCurDay, 1);
    EXPECT_FALSE(std::filesystem::exists(recordFile()));

    // A clock set back starts no new day: the rating offered on the later day counts as
    // offered today, and that later day becomes today (saved).
    EXPECT_TRUE(Calendar::recordVisitDay(today - 3));
    EXPECT_EQ(uiData::lastAllDays, today - 3);
    EXPECT_EQ(uiData::winCountCurDay, 1);
    EXPECT_EQ(savedRecord().lastAllDays, today - 3);

    // New Year's Day is a later day.
    EXPECT_TRUE(Calendar::recordVisitDay(days(2027, 1, 1)));
    EXPECT_EQ(uiData::firstAllDays, today);
    EXPECT_EQ(uiData::lastAllDays, today + 1);
    EXPECT_EQ(uiData::winCountCurDay, 0);
    EXPECT_TRUE(std::filesystem::exists(recordFile()));
}

// A day stored beyond today comes from a clock set forward (by hand, or by --date), then
// back: it is taken as today, so the login reward and the day's rating offer come back on
// the next real day, and nothing claimed on that far day is offered again today.
TEST_F(DayBook, DaysBeyondTodayAreTakenAsTodaySoTheDailyFeaturesComeBackTheNextRealDay) {
    const int today = days(2027, 1, 2);
    struct Case {
        const char* what;
        int lastVisit;
        int lastClaim;
    } cases[] = {
        {"claim made with the clock on 2027-06-01", days(2027, 6, 1), days(2027, 6, 1)},
        {"claim made on 9999-12-31", Calendar::kLastDay, Calendar::kLastDay},
        {"claim ahead, last visit today", today, days(2027, 1, 5)},
        {"last visit ahead, claim yesterday", days(2027, 3, 1), today - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uiData::firstAllDays = days(2026, 12, 1);
        uiData::lastAllDays = c.lastVisit;
        uiData::last7AllDays = c.lastClaim;
        uiData::winCountCurDay = 1;
        EXPECT_TRUE(Calendar::recordVisitDay(today));
        EXPECT_EQ(uiData::lastAllDays, today);
        EXPECT_EQ(uiData::last7AllDays, std::min(c.lastClaim, today));
        EXPECT_EQ(uiData::firstAllDays, days(2026, 12, 1));
        // Still the day the rating was offered on: not offered twice.
        EXPECT_EQ(uiData::winCountCurDay, 1);
        const SaveRecord saved = savedRecord();
        EXPECT_EQ(saved.lastAllDays, today);
        EXPECT_EQ(saved.last7AllDays, uiData::last7AllDays);
        // The next real day is a new day for both.
        EXPECT_TRUE(Calendar::recordVisitDay(today + 1));
        EXPECT_EQ(uiData::winCountCurDay, 0);
        EXPECT_GE(today + 1 - uiData::last7AllDays, 1);
    }
}

TEST_F(DayBook, TodayComesFromTheLocalClock) {
    nv::Clock::setFixedDate(2026, 12, 23);
    EXPECT_TRUE(Calendar::recordVisitDay());
    nv::Clock::clearFixedDate();
    EXPECT_EQ(uiData::firstAllDays, days(2026, 12, 23));
}

}  // namespace
