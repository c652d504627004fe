#pragma once
// Tarnwick::TimeUtil: the SDK's own server clock. Synced from the login reply's `now` text, then carried forward
// by the real time since start-up (the process-wide real-time source).

#include "platform/sys/Culture.h"

#include <string>
#include <string_view>

namespace Tarnwick {

class TimeUtil {
public:
    // Parses "yyyy-MM-dd HH:mm:ss" exactly. A text that does not parse is logged and leaves the clock as it was.
    // Answers whether the clock was synced.
    static bool SetServerTime(std::string_view timeStamp);
    // epoch + (server seconds + whole seconds since the sync). Before a sync: epoch + time since start-up.
    static plat::DateTime GetRealDateTime();
    // 0 before a sync; otherwise server seconds + the real time since the sync, with its fraction.
    static double GetRealTimeStamp();
    // epoch + that many whole seconds (0 for a text that is not an integer).
    static plat::DateTime FromTimeStamp(std::string_view seconds);

    static double serverTimeSeconds();
    // Unsynced again (tests).
    static void Reset();
};

} // namespace Tarnwick
