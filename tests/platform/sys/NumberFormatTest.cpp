/*
 * Compares number texts and culture choices with tables of expected results: fixed decimals,
 * shortest form, parsing, and the lookup that supplies separators and date patterns. The
 * formatting tests settle how values are rounded and written; a round trip then feeds that output
 * to the parser, so both sides must agree on separators, signs and exponents. Those tests pass the
 * culture explicitly and touch no shared state. The last two work on process-wide state, the
 * environment and the current culture, so an override set there has to be reset before other tests
 * read it.
 */
#include "platform/sys/Culture.h"

#include "support/Cultures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using plat::Culture;
using testing_support::En;
using testing_support::Id;
using testing_support::Pt;
using plat::FormatG;
using plat::FormatN;
using plat::ParseNumber;

namespace {

// A double is cut to 15 significant digits before it is rounded, half away from zero, as .NET Framework does.
TEST(FormatN, RoundsDoublesAsDotNetFrameworkDoes) {
    struct Case {
        double value;
        int decimals;
        const char* en;
        const char* id; // pt-BR writes numbers as id-ID does
    };
    // Two roundings happen in a row. 2.675 is stored slightly below its decimal value, but its 15
    // digits read 2.67500000000000, a true half, so two decimals give 2.68; rounding the binary
    // value directly would give 2.67. The sign is settled after rounding: -2.5 becomes -3, while
    // -0.001 ends as plain 0.00.
    const Case cases[] = {
        {0.5, 0, "1", "1"},
        {1.5, 0, "2", "2"},
        {2.5, 0, "3", "3"}, // not to even
        {-2.5, 0, "-3", "-3"},
        {1.005, 2, "1.01", "1,01"}, // binary value is below 1.005; its 15 digits are not
        {2.675, 2, "2.68", "2,68"},
        {999.995, 2, "1,000.00", "1.000,00"}, // the carry runs into a new group
        {-1234.5678, 2, "-1,234.57", "-1.234,57"},
        {-1234.5678, 0, "-1,235", "-1.235"},
        {1234567.891, 2, "1,234,567.89", "1.234.567,89"},
        {1e15, 2, "1,000,000,000,000,000.00", "1.000.000.000.000.000,00"},
        {123456789012345678.0, 0, "123,456,789,012,346,000", "123.456.789.012.346.000"}, // past 15 digits: zeros
        {0.1 + 0.2, 2, "0.30", "0,30"},
        {0.005, 2, "0.01", "0,01"},
        {0.0049, 2, "0.00", "0,00"},
        {-0.001, 2, "0.00", "0,00"}, // rounds to zero and loses its sign
        {-0.0, 1, "0.0", "0,0"},
        {0.0, 0, "0", "0"},
        {123.0, 4, "123.0000", "123,0000"},
        {999999.5, 0, "1,000,000", "1.000.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatN(c.value, c.decimals, En()), c.en) << c.value << " N" << c.decimals;
        EXPECT_EQ(FormatN(c.value, c.decimals, Id()), c.id) << c.value << " N" << c.decimals;
        // Shares the Indonesian column, so a separator changed in just one of the two cultures
        // fails here.
        EXPECT_EQ(FormatN(c.value, c.decimals, Pt()), c.id) << c.value << " N" << c.decimals;
    }
}

// A float is cut to 7 significant digits first.
TEST(FormatN, RoundsFloatsOnTheirSevenDigits) {
    struct Case {
        float value;
        int decimals;
        const char* en;
    };
    // 1234.5678f becomes 1234.568 at seven digits and then 1,234.57. A float widened to double and
    // cut to 15 digits instead would bring its binary error into the text, as the ten-decimal row
    // for 0.1f shows. The literal 16777217 has no exact float and is already 16777216 before
    // formatting starts.
    const Case cases[] = {
        {1234.5678f, 2, "1,234.57"},    {0.125f, 2, "0.13"}, {2.675f, 2, "2.68"},
        {0.1f, 10, "0.1000000000"},     // not 0.1000000015, the binary value
        {16777217.0f, 0, "16,777,220"}, // 16777216 to 7 digits
        {12345678.0f, 0, "12,345,680"}, {-0.5f, 0, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatN(c.value, c.decimals, En()), c.en) << c.value;
    EXPECT_EQ(FormatN(1234.5f, 1, Pt()), "1.234,5");
}

// The LL arguments must reach an integer path. Converted to double they would be cut to 15 digits,
// and the 19 digits of LLONG_MAX would end in zeros. Decimals asked for on an integer are just
// appended zeros, as in -5,00.
TEST(FormatN, WritesIntegersExactly) {
    EXPECT_EQ(FormatN(1234567LL, 0, En()), "1,234,567");
    EXPECT_EQ(FormatN(-5LL, 2, Id()), "-5,00");
    EXPECT_EQ(FormatN(0LL, 0, En()), "0");
    EXPECT_EQ(FormatN(999LL, 0, En()), "999");
    EXPECT_EQ(FormatN(1000LL, 0, Pt()), "1.000");
    // LLONG_MIN has no positive counterpart in long long, so an implementation that negates first
    // and then writes digits would overflow.
    EXPECT_EQ(FormatN(LLONG_MIN, 0, En()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatN(LLONG_MAX, 1, En()), "9,223,372,036,854,775,807.0");
}

// NaN and the infinities are written as words, with no decimals or grouping, for float as well as
// double.
TEST(FormatN, SpecialValuesAndOddArguments) {
    EXPECT_EQ(FormatN(std::numeric_limits<double>::quiet_NaN(), 2, En()), "NaN");
    EXPECT_EQ(FormatN(std::numeric_limits<double>::infinity(), 2, En()), "Infinity");
    EXPECT_EQ(FormatN(-std::numeric_limits<float>::infinity(), 2, En()), "-Infinity");
    EXPECT_EQ(FormatN(1.5, -3, En()), "2");                 // negative decimals count as none
    // The first group has no separator before it, so the count is (309 - 1) / 3 = 102 in integer
    // division.
    EXPECT_EQ(FormatN(1e308, 0, En()).size(), 309u + 102u); // 309 digits and 102 separators
    EXPECT_EQ(FormatN(1234.5, 2, Culture::Invariant()), "1,234.50");
}

TEST(FormatG, WritesTheShortestTextOfFifteenOrSevenDigits) {
    struct Case {
        double value;
        const char* en;
        const char* pt;
    };
    // Plain notation holds from 0.0001 up to 15 integer digits; beyond either end the text
    // switches to an exponent with a sign and at least two digits. The choice is made after
    // rounding, which is why 999999999999999.9 appears as 1E+15. No group separators are written,
    // and trailing zeros are dropped, so 0.1 + 0.2 gives 0.3.
    const Case doubles[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.0, "1", "1"},
        {-2.5, "-2.5", "-2,5"},
        {1234.5678, "1234.5678", "1234,5678"},
        {0.1 + 0.2, "0.3", "0,3"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15", "1,23456789012346E+15"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-05", "1E-05"},
        {-1.5e-10, "-1.5E-10", "-1,5E-10"},
        {1e100, "1E+100", "1E+100"},
        {999999999999999.9, "1E+15", "1E+15"}, // rounding to 15 digits carries into the exponent
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(FormatG(c.value, En()), c.en) << c.value;
        EXPECT_EQ(FormatG(c.value, Pt()), c.pt) << c.value;
    }
    struct FloatCase {
        float value;
        const char* en;
    };
    // For floats the switch comes after seven integer digits: 1234567 stays plain, while 12345678
    // is rounded to 1.234568 and takes E+07.
    const FloatCase floats[] = {
        {12345678.0f, "1.234568E+07"}, {1234567.0f, "1234567"}, {10000000.0f, "1E+07"}, {0.1f, "0.1"},
        {3.14159265f, "3.141593"},     {1e-5f, "1E-05"},        {100.0f, "100"},        {-0.75f, "-0.75"},
    };
    for (const auto& c : floats) EXPECT_EQ(FormatG(c.value, En()), c.en) << c.value;
    EXPECT_EQ(FormatG(12345678.0f, Id()), "1,234568E+07");
    EXPECT_EQ(FormatG(std::numeric_limits<double>::quiet_NaN(), En()), "NaN");
}

TEST(ParseNumber, ReadsTheCulturesNumbers) {
    struct Case {
        const char* text;
        const Culture* culture;
        double expected;
    };
    // Spaces around the number, a leading plus, and a missing digit run on one side of the decimal
    // separator are accepted. Group separators are simply skipped in the integer part, so the same
    // text can mean different numbers: "1.5" is 1.5 in English but 15 in Indonesian.
    const Case cases[] = {
        {"1,234.56", &En(), 1234.56},
        {" -12.5 ", &En(), -12.5},
        {"+7", &En(), 7},
        {".5", &En(), 0.5},
        {"5.", &En(), 5},
        {"1e3", &En(), 1000},
        {"1.5E-2", &En(), 0.015},
        {"2E+2", &En(), 200},
        {"1,2,3", &En(), 123}, // group separators are not checked for their spacing
        {"1.234,56", &Id(), 1234.56},
        {"1,5", &Pt(), 1.5},
        {"1.5", &Id(), 15}, // in these cultures "." is the group separator
        {"-0,001", &Pt(), -0.001},
        {"1e-400", &En(), 0.0}, // too small: zero
        {"0.1", &Culture::Invariant(), 0.1},
    };
    for (const auto& c : cases) {
        const auto v = ParseNumber(c.text, *c.culture);
        // Stops before the dereference below, which needs a value.
        ASSERT_TRUE(v.has_value()) << c.text << " in " << c.culture->name;
        EXPECT_DOUBLE_EQ(*v, c.expected) << c.text << " in " << c.culture->name;
    }
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(*ParseNumber("NaN", En())));
    EXPECT_EQ(ParseNumber("-Infinity", En()), -std::numeric_limits<double>::infinity());
}

TEST(ParseNumber, RejectsEverythingElse) {
    struct Case {
        const char* text;
        const Culture* culture;
    };
    // Overflow is refused, unlike underflow: 1e400 gives no value, while 1e-400 reads as zero. A
    // group separator may neither lead the number nor follow the decimal separator, and "1,2,3"
    // fails in Indonesian because the comma is the decimal separator there and appears twice.
    const Case cases[] = {
        {"", &En()},      {"   ", &En()}, {"abc", &En()},     {"1.2.3", &En()}, {"1e", &En()},    {"--1", &En()},
        {"1 2", &En()},   {",5", &En()},  {"1,5.5,5", &En()}, {"12abc", &En()}, {"1e400", &En()}, {"0x10", &En()},
        {"1,2,3", &Id()}, {"e5", &En()},  {"-", &En()},       {"+-1", &En()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseNumber(c.text, *c.culture).has_value()) << c.text << " in " << c.culture->name;
    }
}

TEST(ParseNumber, ReadsWhatFormatWrites) {
    const double values[] = {0.0, -1234.5678, 1e15, 0.000123, 987654321.125, -7.0};
    for (const Culture* culture : {&En(), &Id(), &Pt(), &Culture::Invariant()}) {
        for (double v : values) {
            // Three decimals lose digits, so the expected value is rounded the same way, half away
            // from zero: -1234.5678 comes back as -1234.568 and 0.000123 as 0. The general format
            // below must return the full value, which works because these inputs fit in 15 digits.
            EXPECT_DOUBLE_EQ(*ParseNumber(FormatN(v, 3, *culture), *culture), std::round(v * 1000) / 1000)
                << v << " in " << culture->name;
            EXPECT_DOUBLE_EQ(*ParseNumber(FormatG(v, *culture), *culture), v) << v << " in " << culture->name;
        }
    }
}

TEST(Culture, KnowsItsCulturesByNameAndLanguage) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Case does not matter and a bare language picks its one known region, so "EN-us" finds en-US
    // and "pt" finds pt-BR.
    const Case cases[] = {
        {"en-US", "en-US"}, {"id-ID", "id-ID"}, {"pt-BR", "pt-BR"}, {"EN-us", "en-US"}, {"id", "id-ID"},
        {"pt", "pt-BR"},    {"en", "en-US"},    {"fr-FR", ""},      {"", ""},           {"xx", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Culture::Get(c.name).name, c.expected) << c.name;
    EXPECT_EQ(Id().groupSeparator, ".");
    EXPECT_EQ(Id().timeSeparator, ".");
    EXPECT_EQ(En().shortDatePattern, "M/d/yyyy");
    EXPECT_EQ(Culture::Invariant().shortDatePattern, "MM/dd/yyyy");
}

TEST(Culture, TheCurrentCultureFollowsTheLocaleVariables) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "id_ID.UTF-8", "id-ID"},
        {nullptr, nullptr, "pt_BR.UTF-8", "pt-BR"},
        {nullptr, nullptr, "en_US", "en-US"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "", ""},
        {nullptr, nullptr, "en_GB.UTF-8", "en-US"}, // a known language in an unknown region
        {nullptr, nullptr, "fr_FR.UTF-8", ""},
        {nullptr, "pt_BR.UTF-8", "id_ID.UTF-8", "pt-BR"},       // LC_NUMERIC over LANG
        {"id_ID.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "id-ID"}, // LC_ALL over both
        {"", nullptr, "pt_BR@euro", "pt-BR"},                   // an empty LC_ALL does not count
    };
    // Each round sets or clears all three variables, so the locale of the machine running the test
    // cannot decide a case. The culture is read without a reset in between, so a result cached
    // from an earlier round would fail.
    for (const auto& c : cases) {
        testing_support::ScopedEnv all("LC_ALL", c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        testing_support::ScopedEnv numeric("LC_NUMERIC",
                                           c.lcNumeric ? std::optional<std::string>(c.lcNumeric) : std::nullopt);
        testing_support::ScopedEnv lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(Culture::Current().name, c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(Culture, SetCurrentOverridesTheLocaleUntilReset) {
    testing_support::ScopedEnv lang("LANG", "id_ID.UTF-8");
    // LC_ALL outranks LANG and would hide the value set above.
    testing_support::ScopedEnv all("LC_ALL", std::nullopt);
    Culture::SetCurrent("pt-BR");
    EXPECT_EQ(Culture::Current().name, "pt-BR");
    // The override lasts until this call. Without it, later tests in the process would still see
    // pt-BR, whatever their environment said.
    Culture::ResetCurrent();
    EXPECT_EQ(Culture::Current().name, "id-ID");
}

} // namespace
