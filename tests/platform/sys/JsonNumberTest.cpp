#include "platform/sys/JsonNumber.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

struct Case {
    const char* json;
    bool fitsInt32;
    int32_t asInt32;
    bool fitsInt64;
    int64_t asInt64;
};

// Every JSON number kind at the edges of both widths; the float edges are the powers of two that doubles hold
// exactly, where a check against the type's maximum (which rounds up to 2^63 as a double) would let 2^63 through.
TEST(ReadJsonInteger, TakesWholeNumbersInRangeAndRefusesTheRest) {
    const Case cases[] = {
        {"0", true, 0, true, 0},
        {"-7", true, -7, true, -7},
        {"2147483647", true, INT32_MAX, true, INT32_MAX},
        {"2147483648", false, 0, true, 2147483648LL},
        {"-2147483648", true, INT32_MIN, true, INT32_MIN},
        {"-2147483649", false, 0, true, -2147483649LL},
        {"9223372036854775807", false, 0, true, INT64_MAX},
        {"9223372036854775808", false, 0, false, 0},    // unsigned in JSON, past int64
        {"18446744073709551615", false, 0, false, 0},
        {"3.0", true, 3, true, 3},
        {"-2147483648.0", true, INT32_MIN, true, INT32_MIN},
        {"2147483648.0", false, 0, true, 2147483648LL},
        {"9223372036854775808.0", false, 0, false, 0},  // 2^63: one past int64
        {"-9223372036854775808.0", false, 0, true, INT64_MIN},
        {"1e300", false, 0, false, 0},
        {"2.5", false, 0, false, 0},
        {"\"12\"", false, 0, false, 0},
        {"true", false, 0, false, 0},
        {"null", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        for (const bool ordered : {false, true}) {
            int32_t small = 42;
            int64_t wide = 42;
            const bool smallOk = ordered ? plat::ReadJsonInteger(nlohmann::ordered_json::parse(c.json), small)
                                         : plat::ReadJsonInteger(nlohmann::json::parse(c.json), small);
            const bool wideOk = ordered ? plat::ReadJsonInteger(nlohmann::ordered_json::parse(c.json), wide)
                                        : plat::ReadJsonInteger(nlohmann::json::parse(c.json), wide);
            EXPECT_EQ(smallOk, c.fitsInt32) << c.json;
            EXPECT_EQ(small, c.fitsInt32 ? c.asInt32 : 42) << c.json << ": a refused value leaves the field";
            EXPECT_EQ(wideOk, c.fitsInt64) << c.json;
            EXPECT_EQ(wide, c.fitsInt64 ? c.asInt64 : 42) << c.json;
        }
    }
}

} // namespace
