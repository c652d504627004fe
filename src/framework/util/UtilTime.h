#pragma once
// Util (time): whole-day date differences and the wall clock in milliseconds. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game::Util {

// Whole days of (end - start), cut toward zero; both texts are dates in the current culture's general
// format (or its short date, or "yyyy-MM-dd[ HH:mm:ss]"). nullopt, and one log line, when one is no date.
std::optional<int> DateDiff(std::string_view start, std::string_view end);

// Milliseconds since 1970-01-01 UTC by the wall clock.
int64_t GetTime();

} // namespace game::Util
