// Local dates and day numbers for the daily features (rating offer, login reward), and the
// day bookkeeping the home screen runs on each build. Local time comes from nv::Clock, so
// the headless runner's fixed date applies. Game thread only.
#pragma once

#include <ctime>

// A local date and time: year, month 1..12, day of month 1..31, hour 0..23, minute 0..59,
// second 0..60, day of the year 0..365 (1 January = 0).
struct MyDate {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int yearDay;
};

class Calendar {
public:
    // The current moment in the device's local time zone.
    static MyDate getcurrTime();
    static MyDate fromLocalTime(const std::tm& local);

    // Days from 1 January of year 1 of the proleptic Gregorian calendar (day 0) to the
    // date's year, month and day; the time fields are ignored. Years before 1 count as
    // year 1 and months and days out of range are clamped, so a damaged date gives a plain number.
    static int GetAbsDays(const MyDate& date);

    // Day number of 31 December 9999, the last day a clock or a record may name.
    static constexpr int kLastDay = 3652058;

    // The home screen's day bookkeeping for day number `today`: the first visit ever sets
    // both day counters, a later day moves the last one; either clears winCountCurDay and
    // saves the record. The same day changes nothing, nor does a clock set back (it starts
    // no new day), but a stored day later than today is re-based to today (see
    // rebaseFutureDays). Returns true when the record was saved.
    static bool recordVisitDay(int today);
    // A stored day later than `today` (the last visit, the last login claim) can only
    // come from a clock that was set forward and then back: it becomes
    // today, so the daily features come back on the next real day instead of on that far
    // day, and what was done on it counts as done today. True when a day was moved.
    static bool rebaseFutureDays(int today);
    // The same for today's local date.
    static bool recordVisitDay();
};
