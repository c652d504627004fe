#include "framework/util/StringUtils.h"
#include "framework/util/TWCategory.h"
#include "framework/util/TextExtension.h"
#include "framework/util/UtilNumbers.h"
#include "framework/util/UtilText.h"

#include "framework/ports/fakes/FakeCountryExchange.h"
#include "framework/util/CultureScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using framework_test::CultureScope;
using game::TextExtension;
namespace Util = game::Util;

// The short form cuts (never rounds) to two decimals and switches to K, M and B by the integer digits; it reads
// the same in every culture.
TEST(ShortNumberForm, DoubleValuesInEveryCulture) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {5, "5"},
        {12.345, "12.34"},
        {12.30, "12.3"},
        {0.5, "0.5"},
        {999, "999"},
        {1000, "1K"},
        {1005, "1K"},
        {1050, "1.05K"},
        {1234, "1.23K"},
        {12000, "12K"},
        {999999, "999.99K"},
        {1000000, "1M"},
        {1500000, "1.5M"},
        {123456789, "123.45M"},
        {1234567890, "1.23B"},
        {1234567890123.0, "1.23KB"},
        {1234.999, "1.23K"},
        {-1234, "-1.23K"},
    };
    for (const auto& device : {framework_test::kEnUs, framework_test::kIdId, framework_test::kPtBr}) {
        CultureScope scope(device.culture, device.lang);
        for (const auto& c : cases)
            EXPECT_EQ(TextExtension::NumberToUnit(c.value), c.expected) << device.culture << " " << c.value;
    }
}

// A 32-bit value large enough for the exponent text (1.234568E+07) is written out first: 12.34M, also in the
// comma cultures whose exponent text is 1,234568E+07.
TEST(ShortNumberForm, FloatExponentTextsInEveryCulture) {
    for (const auto& device : {framework_test::kEnUs, framework_test::kIdId, framework_test::kPtBr}) {
        CultureScope scope(device.culture, device.lang);
        EXPECT_EQ(TextExtension::NumberToUnit(12345678.0f), "12.34M") << device.culture;
        EXPECT_EQ(TextExtension::NumberToUnit(1.5f), "1.5") << device.culture;
    }
}

// The text forms: a comma is the decimal point, exponent texts expand, the helpers cut and trim.
TEST(ShortNumberForm, TextHelpers) {
    EXPECT_EQ(TextExtension::NumberToUnit("1234,56"), "1.23K");
    EXPECT_EQ(TextExtension::NumberToUnit("1.234568E+07", 5), "12.34M");
    EXPECT_EQ(TextExtension::GetRealNum("1.234568E+07"), "12345680");
    EXPECT_EQ(TextExtension::GetRealNum("12.5"), "12.5");
    EXPECT_EQ(TextExtension::CombineFloatTemp("12.3456", 2), "12.34");
    EXPECT_EQ(TextExtension::CombineFloatTemp("12,3456", 1), "12,3");
    EXPECT_EQ(TextExtension::CombineFloatTemp("12.", 2), "12.");
    EXPECT_EQ(TextExtension::CombineFloatTemp("12", 2), "12");
    EXPECT_EQ(TextExtension::CombineFloatTemp("1.2.3", 2), "1.2");
    EXPECT_EQ(TextExtension::NumberTrimTemp("12.300"), "12.3");
    EXPECT_EQ(TextExtension::NumberTrimTemp("12.000"), "12");
    EXPECT_EQ(TextExtension::NumberTrimTemp("1 200"), "1200") << "zeros of a number without decimals stay";
    EXPECT_EQ(TextExtension::NumberTrimTemp("12,50"), "12,5");
}

// The second short form has no decimals and reads "." only.
TEST(ShortNumberForm, WholeUnitForm) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{"12.7", "12"},    {"999", "999"},       {"1234", "1K"},         {"1999.9", "1K"},
                          {"1500000", "1M"}, {"1234567890", "1B"}, {"1.234568E+07", "12M"}};
    for (const auto& c : cases) EXPECT_EQ(game::TWCategory::NumberToUnit(c.text), c.expected) << c.text;
}

// Group separators and exactly the given decimals, rounded, in the current culture.
TEST(GroupedNumbers, ThousandthDigitInEachCulture) {
    struct Case {
        framework_test::DeviceCulture device;
        const char* doubleText; // 1234567.891 with 2 decimals
        const char* intText;    // 1234567 with 0 decimals
        const char* floatText;  // 0.5f with 1 decimal
    };
    const Case cases[] = {
        {framework_test::kEnUs, "1,234,567.89", "1,234,567", "0.5"},
        {framework_test::kIdId, "1.234.567,89", "1.234.567", "0,5"},
        {framework_test::kPtBr, "1.234.567,89", "1.234.567", "0,5"},
    };
    for (const auto& c : cases) {
        CultureScope scope(c.device.culture, c.device.lang);
        EXPECT_EQ(game::StringUtils::ThousandthDigit(1234567.891, 2), c.doubleText) << c.device.culture;
        EXPECT_EQ(game::StringUtils::ThousandthDigit(1234567, 0), c.intText) << c.device.culture;
        EXPECT_EQ(game::StringUtils::ThousandthDigit(0.5f, 1), c.floatText) << c.device.culture;
    }
}

class MoneyFormat : public ::testing::Test {
protected:
    void TearDown() override { game::CountryExchangeSource::Reset(); }
    void UseSymbol(const std::string& symbol) {
        game::CountryExchangeSource::Install(
            std::make_shared<game::FakeCountryExchange>(game::CountryExchange{"", 1.0f, symbol}));
    }
};

// Cash is the symbol directly followed by the number: grouped with the decimals asked for, or the short form on
// an Indonesian device. Coins have no symbol and never the short form.
TEST_F(MoneyFormat, CurrencyFormatByDevice) {
    struct Case {
        framework_test::DeviceCulture device;
        const char* symbol;
        const char* cash;      // 1234.5 with 2 decimals
        const char* cashFloat; // 12345678f with 0 decimals: a float keeps 7 significant digits
        const char* coin;      // 1234.5 with 2 decimals
        const char* noSymbol;  // 1234.5 with 2 decimals
    };
    const Case cases[] = {
        {framework_test::kEnUs, "$", "$1,234.50", "$12,345,680", "1,234.50", "1,234.50"},
        {framework_test::kIdId, "Rp", "Rp1.23K", "Rp12.34M", "1.234,50", "1.23K"},
        {framework_test::kPtBr, "R$", "R$1.234,50", "R$12.345.680", "1.234,50", "1.234,50"},
    };
    for (const auto& c : cases) {
        CultureScope scope(c.device.culture, c.device.lang);
        UseSymbol(c.symbol);
        EXPECT_EQ(Util::CurrencyFormat(true, 1234.5, 2), c.cash) << c.device.culture;
        EXPECT_EQ(Util::CurrencyFormat(true, 12345678.0f, 0), c.cashFloat) << c.device.culture;
        EXPECT_EQ(Util::CurrencyFormat(false, 1234.5, 2), c.coin) << c.device.culture;
        EXPECT_EQ(Util::CurrencyFormat(false, 1234.5f, 2), c.coin) << c.device.culture;
        EXPECT_EQ(Util::CurrencyFormatNoSymbol(1234.5, 2), c.noSymbol) << c.device.culture;
        EXPECT_EQ(Util::CurrencyFormatNoSymbol(1234.5f, 2), c.noSymbol) << c.device.culture;
    }
}

// The country switch is the device language code, read anew on every call.
TEST_F(MoneyFormat, CountryCodeFollowsTheDeviceLanguage) {
    {
        CultureScope scope("id-ID", "id_ID.UTF-8");
        EXPECT_EQ(Util::GetCountryCode(), "id");
        plat::Localization::SetLanguage("en");
        EXPECT_EQ(Util::GetCountryCode(), "en");
    }
    CultureScope scope("pt-BR", "pt_BR.UTF-8");
    EXPECT_EQ(Util::GetCountryCode(), "pt-BR");
}

// Before login there is no exchange entry: cash shows without a symbol.
TEST_F(MoneyFormat, NoExchangeEntryMeansNoSymbol) {
    CultureScope scope("en-US", "en_US.UTF-8");
    EXPECT_EQ(Util::CurrencyFormat(true, 2.5, 2), "2.50");
}

} // namespace
