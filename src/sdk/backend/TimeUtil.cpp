/*
 * Keeps a server clock as two values: the server's seconds since 1970 and the monotonic reading
 * taken when they were set. Current time is the first plus the monotonic time passed since the
 * second, so changes to the device's wall clock do not move it. A stored server time of 0 stands
 * for unsynced.
 */
#include "sdk/backend/TimeUtil.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "sdk/backend/UtilsTime.h"

#include <charconv>
#include <cmath>

namespace Tarnwick {

namespace {

double g_serverTimeSeconds = 0.0;
float g_realtimeAtSync = 0.0f;

double RealtimeSinceStartup() {
    return plat::Clock::Source().MonotonicSeconds();
}

plat::DateTime Epoch() {
    return plat::DateTime{plat::DateTime::kUnixEpochTicks};
}

} // namespace

bool TimeUtil::SetServerTime(std::string_view timeStamp) {
    plat::DateTime parsed;
    if (!Utils::ParseDateTime(timeStamp, parsed)) {
        plat::Log::Error("TimeUtil: server time is not in the form yyyy-MM-dd HH:mm:ss; the SDK clock stays unsynced");
        return false;
    }
    // Reached only after a successful parse, so a bad text changes neither value; the two must be
    // set together.
    g_serverTimeSeconds = std::round(static_cast<double>(parsed.ticks - plat::DateTime::kUnixEpochTicks) /
                                     static_cast<double>(plat::DateTime::kTicksPerSecond));
    g_realtimeAtSync = static_cast<float>(RealtimeSinceStartup());
    return true;
}

plat::DateTime TimeUtil::GetRealDateTime() {
    // Truncation makes this clock step in whole seconds: synced at 1000 with reading 50.0, a
    // reading of 53.75 gives 1003, where GetRealTimeStamp gives 1003.75.
    const double elapsed = std::trunc(RealtimeSinceStartup() - static_cast<double>(g_realtimeAtSync));
    const double seconds = g_serverTimeSeconds + elapsed;
    return plat::DateTime{Epoch().ticks + static_cast<int64_t>(seconds) * plat::DateTime::kTicksPerSecond};
}

double TimeUtil::GetRealTimeStamp() {
    if (g_serverTimeSeconds == 0.0) return 0.0;
    return g_serverTimeSeconds + (RealtimeSinceStartup() - static_cast<double>(g_realtimeAtSync));
}

plat::DateTime TimeUtil::FromTimeStamp(std::string_view seconds) {
    int64_t value = 0;
    // A failed conversion leaves value at 0, which yields the epoch.
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    return plat::DateTime{Epoch().ticks + value * plat::DateTime::kTicksPerSecond};
}

double TimeUtil::serverTimeSeconds() {
    return g_serverTimeSeconds;
}

void TimeUtil::Reset() {
    g_serverTimeSeconds = 0.0;
    g_realtimeAtSync = 0.0f;
}

} // namespace Tarnwick
