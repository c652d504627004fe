#pragma once
// Utils (time): the SDK's date-time conversions. Date-times are plat::DateTime values (ticks without a time
// zone); "local" means the process time zone (TZ).

#include "platform/sys/Culture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::Utils {

// `dateTime` taken as local time, converted to UTC, then `hours` added.
plat::DateTime ConvertTimeToUtc(plat::DateTime dateTime, double hours);
// Milliseconds (seconds) from 1970-01-01 00:00:00 to `dateTime`, with no time-zone conversion, rounded.
int64_t ToMilliseconds(plat::DateTime dateTime);
int64_t ToSeconds(plat::DateTime dateTime);

// The current local time, from the process-wide real-time source.
plat::DateTime LocalNow();
// The current UTC time, from the process-wide real-time source.
plat::DateTime UtcNow();
// Conversions between ticks and civil fields (proleptic Gregorian).
plat::DateTime FromCivil(int year, int month, int day, int hour, int minute, int second);
void ToCivil(plat::DateTime t, int& year, int& month, int& day, int& hour, int& minute, int& second);
// "yyyy-MM-dd HH:mm:ss".
std::string FormatDateTime(plat::DateTime t);
// Reads exactly "yyyy-MM-dd HH:mm:ss" with valid fields; false otherwise.
bool ParseDateTime(std::string_view text, plat::DateTime& out);
// The local UTC offset at `utcSeconds`, in seconds.
int64_t LocalOffsetSeconds(int64_t utcSeconds);

} // namespace Tarnwick::Utils
