#pragma once
// Utils: the SDK's time conversions, identifiers, random text, MD5 and compact number text. Date-times are
// plat::DateTime values (ticks without a time zone); "local" means the process time zone (TZ).

#include "platform/sys/Culture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick {

class Utils {
public:
    // Alphabet of getRandomString; its first 32 characters are the ones a text may start with.
    static constexpr std::string_view kRandomAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // `dateTime` taken as local time, converted to UTC, then `hours` added.
    static plat::DateTime ConvertTimeToUtc(plat::DateTime dateTime, double hours);
    // `length` characters (at least one) from kRandomAlphabet, from the SDK's random stream.
    static std::string getRandomString(int length);
    // A random version-4 GUID, 36 characters, hyphenated, lower case.
    static std::string getuuId();
    // 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes; "" gives the digest of the empty text.
    static std::string MD5String(std::string_view content);
    // Milliseconds (seconds) from 1970-01-01 00:00:00 to `dateTime`, with no time-zone conversion, rounded.
    static int64_t ToMilliseconds(plat::DateTime dateTime);
    static int64_t ToSeconds(plat::DateTime dateTime);
    static std::string str(int64_t value) { return std::to_string(value); }
    // Compact text of a number: "999.45", "1.23K", "12M", "1.5B".
    static std::string NumberToUnit(float value);
    static std::string NumberToUnit(std::string_view value);

    // The current local time, from the process-wide real-time source.
    static plat::DateTime LocalNow();
    // The current UTC time, from the process-wide real-time source.
    static plat::DateTime UtcNow();
    // Conversions between ticks and civil fields (proleptic Gregorian).
    static plat::DateTime FromCivil(int year, int month, int day, int hour, int minute, int second);
    static void ToCivil(plat::DateTime t, int& year, int& month, int& day, int& hour, int& minute, int& second);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string FormatDateTime(plat::DateTime t);
    // Reads exactly "yyyy-MM-dd HH:mm:ss" with valid fields; false otherwise.
    static bool ParseDateTime(std::string_view text, plat::DateTime& out);
    // The local UTC offset at `utcSeconds`, in seconds.
    static int64_t LocalOffsetSeconds(int64_t utcSeconds);
};

} // namespace Tarnwick
