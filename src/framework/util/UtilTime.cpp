/*
 * Turns date texts into whole-day differences and reads the wall clock in milliseconds. Both dates
 * are parsed with the same culture, through a list of formats tried in order.
 */
#include "framework/util/UtilTime.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Log.h"

#include <cmath>
#include <string>

namespace game {

namespace {

std::optional<plat::DateTime> ParseDate(std::string_view text, const plat::Culture& culture) {
    if (auto general = plat::DateTime::Parse(text, culture)) return general;
    for (const std::string_view pattern : {std::string_view(culture.shortDatePattern),
                                           std::string_view("yyyy-MM-dd HH:mm:ss"), std::string_view("yyyy-MM-dd")}) {
        // A culture without a short date pattern goes straight on to the fixed ones.
        if (pattern.empty()) continue;
        if (auto parsed = plat::DateTime::Parse(text, culture, pattern)) return parsed;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> Util::DateDiff(std::string_view start, std::string_view end) {
    const plat::Culture& culture = plat::Culture::Current();
    const auto from = ParseDate(start, culture);
    const auto to = ParseDate(end, culture);
    // Both texts are parsed before this test, and the message quotes the first bad one.
    if (!from || !to) {
        plat::Log::Error("Util DateDiff: not a date: \"" + std::string(!from ? start : end) + "\"");
        return std::nullopt;
    }
    constexpr int64_t ticksPerDay = 86400LL * plat::DateTime::kTicksPerSecond;
    // Integer division cuts toward zero, as whole days of a time span do.
    return static_cast<int>((to->ticks - from->ticks) / ticksPerDay);
}

// The result follows the wall clock, so it can jump back when the device time is changed.
int64_t Util::GetTime() {
    return static_cast<int64_t>(std::floor(plat::Clock::Source().WallSeconds() * 1000.0));
}

} // namespace game
