#include "framework/TimeUtil.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using game::TimeUtil;
using plat::DateTime;

class ServerClock : public ::testing::Test {
protected:
    void SetUp() override {
        source = std::make_shared<plat::VirtualTimeSource>();
        plat::Clock::SetSource(source);
        plat::Prefs::Reset();
        TimeUtil::Reset();
    }
    void TearDown() override {
        TimeUtil::Reset();
        plat::Prefs::Reset();
        plat::Clock::Reset();
    }
    std::shared_ptr<plat::VirtualTimeSource> source;
};

constexpr double kServerTime = 1767225600.0; // 2026-01-01 00:00:00 UTC

// The date moves in whole seconds of the counter, the timestamp keeps the fraction.
TEST_F(ServerClock, DateTruncatesElapsedTimeWhileTheStampKeepsTheFraction) {
    source->Advance(12.9);
    TimeUtil::SetServerTime(kServerTime);
    source->Advance(1.9); // counter 14.8
    EXPECT_EQ(TimeUtil::GetRealDateTime(), DateTime::FromUnixSeconds(kServerTime + 1));
    EXPECT_NEAR(TimeUtil::GetRealTimeStamp(), kServerTime + 1.9, 1e-6);
    EXPECT_NEAR(TimeUtil::GetRealtimeSinceStartup(), 1.9, 1e-9);
}

// A server time without a date (not a number, or beyond years 1 to 9999) is logged and ignored: the clock keeps
// the last good sync instead of overflowing the ticks made from it.
TEST_F(ServerClock, AServerTimeWithoutADateIsIgnored) {
    const double cases[] = {std::nan(""),   1e300,          -1e300,
                            253402300800.0, -62135596801.0, std::numeric_limits<double>::infinity()};
    for (const double bad : cases) {
        TimeUtil::SetServerTime(kServerTime);
        testing_support::LogCapture log;
        TimeUtil::SetServerTime(bad);
        EXPECT_EQ(log.Count("TimeUtil"), 1) << bad;
        EXPECT_EQ(TimeUtil::GetRealDateTime(), DateTime::FromUnixSeconds(kServerTime)) << bad;
        EXPECT_EQ(TimeUtil::GetRealTimeStamp(), kServerTime) << bad;
    }
}

// Before the sync the stamp is 0, the date counts from 1970 and no day change is reported.
TEST_F(ServerClock, BeforeTheSyncTheClockCountsFrom1970) {
    source->Advance(90061.5); // one day, one hour, one minute, one second and a half
    EXPECT_EQ(TimeUtil::GetRealTimeStamp(), 0.0);
    EXPECT_EQ(TimeUtil::GetRealDateTime(), DateTime::FromParts(1970, 1, 2, 1, 1, 1));
    EXPECT_FALSE(TimeUtil::IsNextDay());
    EXPECT_FALSE(TimeUtil::IsNextMinute());
}

// A day change is a change of calendar date: the same day number a month later still counts.
TEST_F(ServerClock, DayChangesCompareCalendarDates) {
    TimeUtil::SetServerTime(DateTime::FromParts(2026, 1, 15, 23, 59, 0).ToUnixSeconds());
    EXPECT_EQ(TimeUtil::currentDay, 15);
    source->Advance(30);
    EXPECT_FALSE(TimeUtil::IsNextDay());
    source->Advance(30); // 2026-01-16 00:00:00
    EXPECT_TRUE(TimeUtil::IsNextDay());
    EXPECT_EQ(TimeUtil::currentDay, 16);
    EXPECT_FALSE(TimeUtil::IsNextDay());
    source->Advance(31.0 * 86400); // 2026-02-16: the same day of the month
    EXPECT_TRUE(TimeUtil::IsNextDay());
    EXPECT_EQ(TimeUtil::currentDay, 16);
}

// A minute change is a change of the whole minute: the same minute an hour later still counts.
TEST_F(ServerClock, MinuteChangesCompareWholeMinutes) {
    TimeUtil::SetServerTime(DateTime::FromParts(2026, 1, 15, 10, 20, 30).ToUnixSeconds());
    source->Advance(29);
    EXPECT_FALSE(TimeUtil::IsNextMinute());
    source->Advance(1);
    EXPECT_TRUE(TimeUtil::IsNextMinute());
    EXPECT_EQ(TimeUtil::currentMinute, 21);
    source->Advance(3600);
    EXPECT_TRUE(TimeUtil::IsNextMinute());
    EXPECT_EQ(TimeUtil::currentMinute, 21);
}

// IsOtherDay reports the cached date once against the stored one; a stored equal date answers false at once.
TEST_F(ServerClock, IsOtherDayReportsEachDateOnce) {
    TimeUtil::SetServerTime(kServerTime);
    EXPECT_TRUE(TimeUtil::IsOtherDay());
    EXPECT_FALSE(TimeUtil::IsOtherDay());

    // A later run on the same date finds it stored.
    TimeUtil::Reset();
    TimeUtil::SetServerTime(kServerTime + 3600);
    EXPECT_FALSE(TimeUtil::IsOtherDay());

    // The same day number in another month is another day.
    TimeUtil::Reset();
    TimeUtil::SetServerTime(DateTime::FromParts(2026, 2, 1).ToUnixSeconds());
    EXPECT_TRUE(TimeUtil::IsOtherDay());
}

// IsOtherDay uses the date as it stands: it does not look at the clock itself.
TEST_F(ServerClock, IsOtherDayDoesNotRecomputeTheDate) {
    TimeUtil::SetServerTime(kServerTime);
    EXPECT_TRUE(TimeUtil::IsOtherDay());
    source->Advance(2 * 86400.0);
    EXPECT_FALSE(TimeUtil::IsOtherDay());
    ASSERT_TRUE(TimeUtil::IsNextDay());
    EXPECT_TRUE(TimeUtil::IsOtherDay());
}

// Both duration forms round to the nearest second, ties to even, and keep hours past 24 in the hours part.
TEST(DurationFormat, LongAndShortForms) {
    struct Case {
        double seconds;
        const char* longForm;
        const char* shortForm;
    };
    const Case cases[] = {
        {90061, "25:01:01", "25:01:01"}, // one day, one hour, one minute, one second
        {59.4, "00:00:59", "00:59"},     {61, "00:01:01", "01:01"},
        {3600, "01:00:00", "01:00:00"},  {86700, "24:05:00", "24:05:00"},    // one day and five minutes
        {2.5, "00:00:02", "00:02"},                                          // tie to even: down
        {3.5, "00:00:04", "00:04"},                                          // tie to even: up
        {59.5, "00:01:00", "01:00"},                                         // rounds into the next minute
        {0, "00:00:00", "00:00"},        {360000, "100:00:00", "100:00:00"}, // hours grow past two digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtil::FormatTime(c.seconds, "ignored"), c.longForm) << c.seconds;
        EXPECT_EQ(TimeUtil::FormatTime(static_cast<float>(c.seconds)), c.shortForm) << c.seconds;
    }
}

// DiffSeconds is signed and keeps fractions; stamps and formats count from 1970 without a time zone.
TEST(DateHelpers, DiffStampAndFormat) {
    const DateTime earlier = DateTime::FromParts(2026, 1, 1, 0, 0, 0);
    const DateTime later = earlier.AddSeconds(90.5);
    EXPECT_DOUBLE_EQ(TimeUtil::DiffSeconds(earlier, later), 90.5);
    EXPECT_DOUBLE_EQ(TimeUtil::DiffSeconds(later, earlier), -90.5);

    EXPECT_EQ(TimeUtil::StampToDateTime("1767225600"), earlier);
    EXPECT_EQ(TimeUtil::StampToDateTime("-86400"), DateTime::FromParts(1969, 12, 31));
    for (const char* bad : {"", "12a", "1.5", " 12", "99999999999999999999"}) {
        EXPECT_EQ(TimeUtil::StampToDateTime(bad), TimeUtil::since) << bad;
    }
    EXPECT_EQ(TimeUtil::GetDateTimeFormat(1767225600 + 3723, "yyyy-MM-dd HH:mm:ss"), "2026-01-01 01:02:03");
}

} // namespace
