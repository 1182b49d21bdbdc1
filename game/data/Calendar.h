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

    // The home screen's day bookkeeping for day number `today`: the first visit ever sets
    // both day counters, a later day moves the last one; either clears winCountCurDay and
    // saves the record. A day at or before the last one changes nothing (a clock set back
    // starts no new day). Returns true when the record was saved.
    static bool recordVisitDay(int today);
    // The same for today's local date.
    static bool recordVisitDay();
};
