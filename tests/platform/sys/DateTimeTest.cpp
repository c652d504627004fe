/*
 * Checks DateTime at three levels: conversion between a tick count, calendar parts and Unix
 * seconds; arithmetic that rounds and clamps; and text written and read under a culture. Expected
 * values are mostly built with FromParts, so the literal tick counts in the first test anchor the
 * rest. Out-of-range input is treated in two ways: FromParts and the Add methods hold it at a
 * limit, while Parse gives no value. The culture decides separators, field order and the 12- or
 * 24-hour clock, so the text tests name one explicitly.
 */
#include "platform/sys/Culture.h"

#include "support/Cultures.h"

#include <gtest/gtest.h>

using plat::Culture;
using testing_support::En;
using testing_support::Id;
using testing_support::Pt;
using plat::DateTime;

namespace {

// A tick is 100 ns, so a day is 86,400 seconds of 10,000,000 ticks each.
constexpr int64_t kTicksPerDay = 864'000'000'000;

TEST(DateTime, CountsTicksFromTheFirstDayOfYearOne) {
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ticks, DateTime::kUnixEpochTicks);
    // 2025 full years hold 739,125 days plus 491 leap days, which is 739,616 days of
    // 864,000,000,000 ticks.
    EXPECT_EQ(DateTime::FromParts(2026, 1, 1).ticks, 639'028'224'000'000'000);
    // The last whole second, not the last tick: the largest value lies 9,999,999 ticks later and
    // appears in the clamping checks of AddDays.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59).ticks, 3'155'378'975'990'000'000);
    EXPECT_EQ(DateTime::FromUnixSeconds(1767225600.0), DateTime::FromParts(2026, 1, 1));
    EXPECT_DOUBLE_EQ(DateTime::FromParts(2000, 2, 29).ToUnixSeconds(), 951782400.0);
}

TEST(DateTime, SplitsIntoCalendarParts) {
    struct Case {
        int y, mo, d, h, mi, s;
        // Counts from Sunday as 0 to Saturday as 6. Day 0 of the tick count is a Monday, so the
        // value equals (days + 1) % 7: 2026-03-07 is day 739,681, and 739,682 % 7 is 6.
        int dayOfWeek;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 1},         // a Monday
        {1970, 1, 1, 0, 0, 0, 4},      // Thursday
        {2000, 2, 29, 12, 30, 45, 2},  // 400-year leap day, Tuesday
        {2000, 12, 31, 23, 59, 59, 0}, // day 366 of a leap year
        {1900, 3, 1, 0, 0, 0, 4},      // 1900 had no 29 February
        {2024, 2, 29, 6, 7, 8, 4},     {2025, 12, 31, 23, 59, 59, 3}, {2026, 3, 7, 9, 5, 3, 6}, // Saturday
        {2100, 2, 28, 0, 0, 0, 0},     {9999, 12, 31, 23, 59, 59, 5},
    };
    for (const auto& c : cases) {
        const DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo) << c.y;
        EXPECT_EQ(t.Day(), c.d) << c.y << "-" << c.mo;
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << c.y << "-" << c.mo << "-" << c.d;
        // Date() drops the time of day and keeps the calendar day, even one second before
        // midnight.
        EXPECT_EQ(t.Date(), DateTime::FromParts(c.y, c.mo, c.d));
    }
}

// The range takes in 1900, 2100, 2200 and 2300, which are not leap years, and 2000, which is, so
// each branch of the century rule is crossed.
TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    // Walks 1899-01-01 .. 2301-01-01 a day at a time: the day numbers and the calendar parts must agree.
    DateTime t = DateTime::FromParts(1899, 1, 1);
    const DateTime end = DateTime::FromParts(2301, 1, 1);
    int checked = 0;
    for (; t < end; t.ticks += kTicksPerDay, ++checked) {
        // ASSERT stops at the first bad day; an error in the calendar arithmetic would otherwise
        // be reported for thousands of days.
        ASSERT_EQ(DateTime::FromParts(t.Year(), t.Month(), t.Day()), t) << t.ticks;
    }
    // Without this count the loop could pass while checking nothing, for example if both ends came
    // out equal. 402 years of 365 days make 146,730, and 97 leap days bring it to 146,827.
    EXPECT_EQ(checked, 146827); // the count of days between them, from another calendar implementation
}

// Parts are clamped one by one and never carried into the next unit. The month has to be settled
// before the day, because it sets the day's limit: month 13 becomes 12, and day 40 then becomes
// 31.
TEST(DateTime, FromPartsHoldsOutOfRangePartsAtTheirLimits) {
    EXPECT_EQ(DateTime::FromParts(2023, 2, 29), DateTime::FromParts(2023, 2, 28));
    EXPECT_EQ(DateTime::FromParts(2024, 13, 40), DateTime::FromParts(2024, 12, 31));
    EXPECT_EQ(DateTime::FromParts(0, 0, 0, -1, -1, -1), DateTime::FromParts(1, 1, 1));
    // Carrying would have given 2 January 00:01 or later; clamping stays within the same day.
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1, 24, 60, 60), DateTime::FromParts(2024, 1, 1, 23, 59, 59));
}

TEST(DateTime, AddsSecondsAndDaysToTheNearestMillisecond) {
    const DateTime newYear = DateTime::FromParts(2026, 1, 1);
    EXPECT_EQ(newYear.AddSeconds(-1), DateTime::FromParts(2025, 12, 31, 23, 59, 59));
    // January's 31 days and February's 28 make 59, so the result is the first of March.
    EXPECT_EQ(newYear.AddDays(59), DateTime::FromParts(2026, 3, 1));
    EXPECT_EQ(DateTime::FromParts(2024, 2, 28).AddDays(1), DateTime::FromParts(2024, 2, 29));
    EXPECT_EQ(newYear.AddDays(1.5), DateTime::FromParts(2026, 1, 2, 12, 0, 0));
    EXPECT_EQ(newYear.AddDays(-365), DateTime::FromParts(2025, 1, 1));
    EXPECT_EQ(newYear.AddSeconds(0.0004).ticks, newYear.ticks);
    // A half millisecond rounds away from zero in both directions: 0.0005 s becomes +1 ms (10,000
    // ticks) and -0.0005 s becomes -1 ms, while 0.4 ms above is lost entirely.
    EXPECT_EQ(newYear.AddSeconds(0.0005).ticks, newYear.ticks + 10'000);
    EXPECT_EQ(newYear.AddSeconds(-0.0005).ticks, newYear.ticks - 10'000);
    EXPECT_EQ(DateTime::FromUnixSeconds(1767225600.25).ticks, newYear.ticks + 2'500'000);
    // Results outside years 1..9999 are held at the ends.
    EXPECT_EQ(newYear.AddDays(-1e9).ticks, 0);
    EXPECT_EQ(newYear.AddDays(1e9), DateTime{3'155'378'975'999'999'999});
    // NaN has no nearest millisecond and no end to be held at, so the value comes back unchanged.
    EXPECT_EQ(newYear.AddSeconds(std::numeric_limits<double>::quiet_NaN()), newYear);
}

// The 42 ms in the sample tell the fraction letters apart: f writes a fixed number of digits,
// while F drops trailing zeros, so FFFF gives 042 and not 0420. Quotes and the backslash make the
// next text literal. The percent sign marks a lone d as a custom pattern, since plain "d" means
// the culture's short date.
TEST(DateTime, WritesCustomPatterns) {
    const DateTime t = DateTime::FromParts(2026, 3, 7, 9, 5, 3).AddSeconds(0.042);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-03-07 09:05:03"},
        {"yyyyMMddHHmmss", "20260307090503"},
        {"yyyy-MM-dd", "2026-03-07"},
        {"d/M/yy H:m:s", "7/3/26 9:5:3"},
        {"HH:mm:ss.fff", "09:05:03.042"},
        {"ss.ff", "03.04"},
        {"ss.FFFF", "03.042"},
        {"'Day' d 'of' M", "Day 7 of 3"},
        {"yyyy\\y", "2026y"},
        {"dddd, MMMM d", "Saturday, March 7"},
        {"ddd MMM", "Sat Mar"},
        {"hh tt", "09 AM"},
        {"%d", "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.pattern, Culture::Invariant()), c.expected) << c.pattern;
    // With no fraction to write, FFF removes the dot before it as well.
    EXPECT_EQ(DateTime::FromParts(2026, 3, 7, 9, 5, 3).ToString("ss.FFF", Culture::Invariant()), "03");
    EXPECT_EQ(DateTime::FromParts(5, 1, 2).ToString("yyyy-MM-dd", Culture::Invariant()), "0005-01-02");
    // ':' and '/' stand for the culture's separators.
    EXPECT_EQ(t.ToString("HH:mm", Id()), "09.05");
    // Quoting the colon makes it literal, so id-ID's dot does not replace it.
    EXPECT_EQ(t.ToString("HH':'mm", Id()), "09:05");
}

TEST(DateTime, WritesTheStandardPatternsOfEachCulture) {
    struct Case {
        DateTime t;
        const char* pattern;
        const char* en;
        const char* id;
        const char* pt;
    };
    // The half hour after midnight and noon itself are the edges of the 12-hour clock: hour 0 is
    // written as 12 AM and hour 12 as 12 PM. "G" is the "d" date, a space and the "T" time.
    const Case cases[] = {
        {DateTime::FromParts(2026, 3, 7, 9, 5, 3), "d", "3/7/2026", "07/03/2026", "07/03/2026"},
        {DateTime::FromParts(2026, 3, 7, 9, 5, 3), "T", "9:05:03 AM", "09.05.03", "09:05:03"},
        {DateTime::FromParts(2026, 11, 27, 21, 40, 0), "G", "11/27/2026 9:40:00 PM", "27/11/2026 21.40.00",
         "27/11/2026 21:40:00"},
        {DateTime::FromParts(2026, 1, 1, 0, 30, 0), "T", "12:30:00 AM", "00.30.00", "00:30:00"},
        {DateTime::FromParts(2026, 1, 1, 12, 0, 0), "T", "12:00:00 PM", "12.00.00", "12:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.ToString(c.pattern, En()), c.en) << c.pattern;
        EXPECT_EQ(c.t.ToString(c.pattern, Id()), c.id) << c.pattern;
        EXPECT_EQ(c.t.ToString(c.pattern, Pt()), c.pt) << c.pattern;
    }
    EXPECT_EQ(DateTime::FromParts(2026, 3, 7, 9, 5, 3).ToString("G", Culture::Invariant()), "03/07/2026 09:05:03");
}

TEST(DateTime, ParsesWhatItWritesInEveryCulture) {
    // Whole seconds only, because "G" and the sortable pattern write no fraction and could not
    // give one back.
    const DateTime moments[] = {
        DateTime::FromParts(2026, 3, 7, 9, 5, 3),   DateTime::FromParts(2026, 1, 1, 0, 0, 0),
        DateTime::FromParts(2024, 2, 29, 12, 0, 0), DateTime::FromParts(1999, 12, 31, 23, 59, 59),
        DateTime::FromParts(2026, 1, 1, 0, 30, 0),
    };
    for (const Culture* culture : {&En(), &Id(), &Pt(), &Culture::Invariant()}) {
        for (const DateTime& t : moments) {
            const std::string general = t.ToString("G", *culture);
            EXPECT_EQ(DateTime::Parse(general, *culture), t) << general << " in " << culture->name;
            // The colons here still follow the culture, so id-ID writes 09.05.03; reading must use
            // the same culture to accept it.
            const std::string sortable = t.ToString("yyyy-MM-dd HH:mm:ss", *culture);
            EXPECT_EQ(DateTime::Parse(sortable, *culture, "yyyy-MM-dd HH:mm:ss"), t) << sortable;
            EXPECT_EQ(DateTime::Parse(sortable, *culture), t) << sortable; // the sortable form is always read
            // A text with only a date reads as midnight, hence the comparison with Date().
            EXPECT_EQ(DateTime::Parse(t.ToString("d", *culture), *culture), t.Date()) << culture->name;
        }
    }
}

TEST(DateTime, ParsesExactPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        DateTime expected;
    };
    // Parts the pattern does not mention default to 1 January of year 1 at midnight, which is why
    // the time-only cases expect that day. Blanks around the text are skipped, and the AM/PM mark
    // is matched in either case.
    const Case cases[] = {
        {"20260307090503", "yyyyMMddHHmmss", DateTime::FromParts(2026, 3, 7, 9, 5, 3)},
        {"7/3/26", "d/M/yy", DateTime::FromParts(2026, 3, 7)},
        {"1/1/45", "d/M/yy", DateTime::FromParts(1945, 1, 1)}, // two-digit years past 29 are in the 1900s
        {"  2026-03-07  ", "yyyy-MM-dd", DateTime::FromParts(2026, 3, 7)},
        {"09:05:03.042", "HH:mm:ss.fff", DateTime::FromParts(1, 1, 1, 9, 5, 3).AddSeconds(0.042)},
        {"12:15:00 am", "h:mm:ss tt", DateTime::FromParts(1, 1, 1, 0, 15, 0)},
        {"12:15:00 PM", "h:mm:ss tt", DateTime::FromParts(1, 1, 1, 12, 15, 0)},
        {"Saturday, March 7 2026", "dddd, MMMM d yyyy", DateTime::FromParts(2026, 3, 7)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::Parse(c.text, Culture::Invariant(), c.pattern), c.expected) << c.text;
    }
}

TEST(DateTime, RejectsTextsThatAreNoDate) {
    struct Case {
        const char* text;
        const Culture* culture;
        const char* pattern;
    };
    // Parts out of range are refused here although FromParts would clamp them: 30 February must
    // not quietly become the 28th.
    const Case cases[] = {
        {"", &En(), ""},
        {"tomorrow", &En(), ""},
        {"2026-02-30 00:00:00", &En(), "yyyy-MM-dd HH:mm:ss"}, // no such day
        {"2023-02-29", &En(), "yyyy-MM-dd"},
        {"2026-13-01", &En(), "yyyy-MM-dd"},
        {"2026-01-01 24:00:00", &En(), "yyyy-MM-dd HH:mm:ss"},
        {"2026-01-01 10:60:00", &En(), "yyyy-MM-dd HH:mm:ss"},
        {"3/7/2026 13:00:00 PM", &En(), ""}, // a 12-hour clock has no 13
        {"07/03/2026 09:05:03", &Id(), ""},  // id-ID writes times with dots
        {"2026-3-7", &En(), "yyyy-MM-dd"},   // doubled letters take two digits
        {"2026-03-07 extra", &En(), "yyyy-MM-dd"},
        {"Friday, March 7 2026", &En(), "dddd, MMMM d yyyy"}, // the weekday must match the date
        {"0000-01-01", &En(), "yyyy-MM-dd"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DateTime::Parse(c.text, *c.culture, c.pattern).has_value()) << c.text << " in " << c.culture->name;
    }
}

} // namespace
