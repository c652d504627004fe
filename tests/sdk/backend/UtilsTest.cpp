// The SDK's small helpers whose exact text forms the pipeline and the cipher rest on.

#include "platform/sys/Clock.h"
#include "platform/sys/Random.h"
#include "sdk/backend/SDKMiniJson.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWNetworkViewerAsset.h"
#include "sdk/backend/UtilsNumbers.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/backend/UtilsTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

using Tarnwick::StringCategory;
namespace Utils = Tarnwick::Utils;

TEST(StringCategory, Md5OfTheEmptyTextDiffersBetweenTheTwoHelpers) {
    EXPECT_EQ(StringCategory::MD5(""), "");
    EXPECT_EQ(Utils::MD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringCategory::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(StringCategory, Base64TestLooksAtTheTrimmedLengthAndTheAlphabet) {
    struct Case {
        const char* text;
        bool base64;
    };
    const Case cases[] = {
        {"", false},     {"QUJD", true},          {" QUJD\n", true},  {"QUI=", true},
        {"QQ==", true},  {"QUJ", false},          {"Q===", false},    {"QU=D", false},
        {"QU-_", false}, {"{\"code\":0}", false}, {"abcd+/09", true}, {"ab cd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringCategory::IsBase64String(c.text), c.base64) << '"' << c.text << '"';
}

TEST(StringCategory, UrlSafeDropsPaddingAndSwapsTheTwoSymbols) {
    struct Case {
        const char* standard;
        const char* safe;
    };
    const Case cases[] = {{"QQ==", "QQ"}, {"QUI=", "QUI"}, {"+/+/", "-_-_"}, {"not base64!", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringCategory::URLSafe(c.standard), c.safe) << c.standard;
        if (*c.safe) {
            EXPECT_EQ(StringCategory::FromURLSafe(c.safe), c.standard);
        }
    }
}

TEST(StringCategory, SmallTextHelpers) {
    EXPECT_TRUE(StringCategory::IsEmail("write to me@example.com please"));
    EXPECT_FALSE(StringCategory::IsEmail("me@example"));
    EXPECT_EQ(StringCategory::SplitToIntArray("1,-2, 3", ','), (std::vector<int>{1, -2, 3}));
    EXPECT_FALSE(StringCategory::SplitToIntArray("1,x", ','));
    EXPECT_FALSE(StringCategory::SplitToIntArray("1,,2", ','));
    EXPECT_TRUE(StringCategory::ContainsIgnoreCase("Hello World", "wORLD"));
    EXPECT_FALSE(StringCategory::ContainsIgnoreCase("Hello", "worlds"));
    EXPECT_EQ(StringCategory::PercentEncode("a b/c?d=é"), "a%20b%2Fc%3Fd%3D%C3%A9");
    EXPECT_EQ(StringCategory::PercentEncode("Az09-_.~"), "Az09-_.~");
}

TEST(Utils, NumberToUnitShortensWithoutRounding) {
    struct Case {
        const char* input;
        const char* text;
    };
    const Case cases[] = {
        {"999", "999"},          {"999.456", "999.45"},
        {"12.50", "12.5"},       {"1234", "1.23K"},
        {"1000", "1K"},          {"1999.99", "1.99K"},
        {"999999", "999.99K"},   {"1234567", "1.23M"},
        {"1234567890", "1.23B"}, {"1,5", "1,5"},
        {"1234,5", "1,23K"},     {"1.5E+3", "1.5K"},
        {"1.25E+4", "12.5K"},    {"0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::NumberToUnit(std::string_view(c.input)), c.text) << c.input;
    EXPECT_EQ(Utils::NumberToUnit(1234.0f), "1.23K");
    EXPECT_EQ(Utils::NumberToUnit(0.5f), "0.5");
    // An exponent no float or double has is not expanded into that many zeros.
    EXPECT_LT(Utils::NumberToUnit(std::string_view("1.5E+999999999")).size(), 32u);
}

TEST(Utils, MillisecondsAreCountedOnTheGivenTimesOwnClock) {
    const auto t = Utils::FromCivil(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(Utils::ToSeconds(t), 1767323045);
    EXPECT_EQ(Utils::ToMilliseconds(t), 1767323045000);
    plat::DateTime half{t.ticks + 5'000}; // 0.5 ms rounds to the nearest whole millisecond
    EXPECT_EQ(Utils::ToMilliseconds(half), 1767323045001);
}

TEST(Utils, LocalTimesFollowTheTimeZone) {
    testing_support::ScopedEnv tz("TZ", "America/Sao_Paulo"); // UTC-3, no daylight saving since 2019
    tzset();
    auto source = std::make_shared<plat::VirtualTimeSource>(1767225600.0); // 2026-01-01T00:00:00Z
    plat::Clock::SetSource(source);
    EXPECT_EQ(Utils::FormatDateTime(Utils::LocalNow()), "2025-12-31 21:00:00");
    EXPECT_EQ(Utils::FormatDateTime(Utils::UtcNow()), "2026-01-01 00:00:00");
    // A local time made into UTC, then 8 hours added (what the statistics rows do).
    EXPECT_EQ(Utils::FormatDateTime(Utils::ConvertTimeToUtc(Utils::FromCivil(2026, 1, 1, 10, 0, 0), 8)),
              "2026-01-01 21:00:00");
    // Local milliseconds are not UTC milliseconds.
    EXPECT_EQ(Utils::ToMilliseconds(Utils::LocalNow()), (1767225600LL - 3 * 3600) * 1000);
    plat::Clock::Reset();
    unsetenv("TZ");
    tzset();
}

TEST(Utils, DateTimeTextIsReadExactly) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"2026-01-02 03:04:05", true},  {"2024-02-29 00:00:00", true},
                          {"2025-02-29 00:00:00", false}, {"2026-1-02 03:04:05", false},
                          {"2026-01-02T03:04:05", false}, {"2026-13-02 03:04:05", false},
                          {"2026-01-02 24:00:00", false}, {"", false}};
    for (const auto& c : cases) {
        plat::DateTime t;
        EXPECT_EQ(Utils::ParseDateTime(c.text, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Utils::FormatDateTime(t), c.text);
        }
    }
}

TEST(Utils, RandomTextsAndIdsHaveTheirForms) {
    plat::Random::Shared().UseScript({0, 40, 61, 100});
    EXPECT_EQ(Utils::getRandomString(0), "a"); // at least one character
    const std::string s = Utils::getRandomString(4);
    EXPECT_EQ(s.size(), 4u);
    // The first character comes from the alphabet's first 32 characters: 40 mod 32 = 8.
    EXPECT_EQ(s[0], Utils::kRandomAlphabet[8]);
    plat::Random::Shared().Seed(3);
    const std::string id = Utils::getuuId();
    ASSERT_EQ(id.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_NE(Utils::getuuId(), id);
    plat::Random::ResetShared();
}

TEST(SDKMiniJson, ReadsOrWarnsAndGivesNothing) {
    testing_support::LogCapture log;
    EXPECT_EQ(Tarnwick::SDKMiniJson::Deserialize<std::vector<double>>("[1, 2.5]"), (std::vector<double>{1, 2.5}));
    EXPECT_FALSE(Tarnwick::SDKMiniJson::Deserialize<std::vector<double>>("[1, \"x\"]"));
    EXPECT_FALSE(Tarnwick::SDKMiniJson::Deserialize<std::vector<double>>("nope"));
    EXPECT_EQ(log.Count("SDKMiniJson: cannot read JSON"), 2);
    EXPECT_EQ(Tarnwick::SDKMiniJson::Serialize(std::vector<double>{0.5}), "[0.5]");
}

TEST(TWNetworkViewerAsset, AddStripsOnlyTheTwoPlainTexts) {
    Tarnwick::ReportDict report;
    report["url_adress"] = "u";
    report["requestJson"] = "{}";
    report["rid"] = "n";
    report["responseJson"] = "{}";
    Tarnwick::TWNetworkViewerAsset::Add(report);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report.begin()->first, "url_adress");
    Tarnwick::ReportDict other;
    other["a"] = "b";
    Tarnwick::TWNetworkViewerAsset::Add(other);
    EXPECT_EQ(other.size(), 1u);
    EXPECT_TRUE(Tarnwick::TWNetworkViewerAsset::Instance().track);
}
