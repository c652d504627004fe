#pragma once
// TimeUtil: the game's clock. The time of day is the backend's timestamp from login advanced by the engine's
// real-time counter, so changing the device clock moves nothing. Dates carry no time zone: they are the
// server's time read as UTC. Also formats durations for countdown labels. Static; main thread only.

#include "platform/sys/Culture.h"

#include <string>
#include <string_view>

namespace game {

class TimeUtil {
public:
    TimeUtil() = delete;

    // Layout of the long duration form and the width of its parts.
    static constexpr const char* timeFormatStr = "{0}:{1}:{2}";
    static constexpr const char* digitStr = "00";
    // The preference that remembers the day IsOtherDay last reported.
    static constexpr const char* kIsOtherDayKey = "IsOtherDay";

    // Syncs the clock to the login record's server time (whole Unix seconds) at the counter's current reading; a
    // time outside years 1 to 9999 (or not a number) is logged and ignored.
    static void SetServerTime(double timeStamp);
    // The current date and time in whole seconds: server time plus the whole seconds counted since the sync
    // (before it, 1970-01-01 plus the whole seconds since start-up).
    static plat::DateTime GetRealDateTime();
    // True once a login's server time has synced the clock. Before that (and for the whole run after a failed
    // login: there is no resync) the clock reads 1970: daily resets, deadlines and countdowns must wait or do
    // nothing rather than act on it.
    static bool IsSynced() { return serverTimeStamp != 0.0; }
    // Server time plus the counted seconds with their fraction; 0 before the first sync.
    static double GetRealTimeStamp();
    // Seconds counted since the sync (before it, since start-up).
    static double GetRealtimeSinceStartup();
    // 1970-01-01 plus the whole seconds written in `timeStamp` (decimal digits, optional sign). Text that is
    // not such a number is logged and gives 1970-01-01.
    static plat::DateTime StampToDateTime(std::string_view timeStamp);
    // 1970-01-01 plus `ticks` whole seconds, written with the date pattern `timeFormat` in the current culture.
    static std::string GetDateTimeFormat(double ticks, std::string_view timeFormat);

    // True once per change of the calendar date of GetRealDateTime since the sync or the last change seen;
    // false before the first sync.
    static bool IsNextDay();
    // The same for a change of the clock's minute.
    static bool IsNextMinute();
    // Compares the date cached by the sync or the last IsNextDay change with the one stored under "IsOtherDay";
    // different: stores it and answers true.
    static bool IsOtherDay();

    // Total hours, minutes and seconds as "{0}:{1}:{2}", each at least two digits; `format` is not used.
    static std::string FormatTime(double seconds, std::string_view format);
    // "HH:mm:ss" from one hour on (total hours), "mm:ss" from one minute on, else "00:ss".
    static std::string FormatTime(float seconds);
    // endTime - startTime in seconds, negative when endTime is earlier.
    static double DiffSeconds(const plat::DateTime& startTime, const plat::DateTime& endTime);

    // Back to the unsynced start state (tests).
    static void Reset();

    // ---- State, readable for diagnostics ----
    static inline double serverTimeStamp = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline const plat::DateTime since = plat::DateTime{plat::DateTime::kUnixEpochTicks};
    // Day of the month and minute of the hour at the sync or at the last change seen (0 before the sync).
    static inline int currentDay = 0;
    static inline int currentMinute = 0;
    static inline int timeZoneMinutes = 0;

private:
    // Day changes are decided on the whole date (yyyymmdd) and minute changes on the whole minute since 1970,
    // so a change of month with the same day number, or of hour with the same minute, still counts.
    static inline int s_currentDate = 0;
    static inline long long s_currentMinuteStamp = -1;
    static void CacheNow();
};

} // namespace game
