#include "rewards/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Oriel::Decimal;

namespace {

Decimal D(const char* text) {
    return Decimal::Parse(text).value();
}

} // namespace

// Binary doubles would store 0.30000000000000004; the ledger must store what the player reads.
TEST(Decimal, SumsOfDoublesAreExactAtFifteenDigits) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {0.1, 0.2, 0.3},
        {0.3, -0.1, 0.2},
        {29.99, 0.01, 30.0},
        {1e-4, 1e-4, 2e-4},
        {0.1 + 0.2, 0.0, 0.3}, // a binary sum drifting in the 17th digit reads as 0.3
        {123456789.12, 0.01, 123456789.13},
        {-5.0, 5.0, 0.0},
    };
    for (const auto& c : cases) {
        const Decimal sum = Decimal::FromDouble(c.a) + Decimal::FromDouble(c.b);
        EXPECT_EQ(sum.ToDouble(), c.expected) << c.a << " + " << c.b << " = " << sum.ToString();
    }
}

TEST(Decimal, RoundsTiesToEven) {
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    };
    const Case cases[] =
        {
            {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"},  {"-0.125", 2, "-0.12"},     {"2.5", 0, "2"},
            {"3.5", 0, "4"},      {"0.1251", 2, "0.13"}, {"0.124999999", 2, "0.12"}, {"7", 2, "7"},
            {"0.5", -3, "0"}, // decimals below 0 are taken as 0
        };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.value).Round(c.decimals).ToString(), c.expected) << c.value << " to " << c.decimals;
    }
}

TEST(Decimal, ProductsAreExactBeforeRounding) {
    struct Case {
        double amount;
        float factor;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.05, 2.5f, 2, 0.12},                        // 0.125 is a tie
        {0.05, 3.0f, 2, 0.15}, {0.07, 1.5f, 2, 0.10}, // 0.105, a tie, to even
        {0.2, 1.1f, 2, 0.22},                         // the float 1.1 is taken at 7 digits, not as 1.10000002384
        {1.0, 0.3f, 1, 0.3},
    };
    for (const auto& c : cases) {
        const Decimal r = (Decimal::FromDouble(c.amount) * Decimal::FromFloat(c.factor)).Round(c.decimals);
        EXPECT_EQ(r.ToDouble(), c.expected) << c.amount << " x " << c.factor;
    }
}

TEST(Decimal, ConversionsKeepFifteenDigitsOfADoubleAndSevenOfAFloat) {
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromFloat(0.3f).ToString(), "0.3");
    EXPECT_EQ(Decimal::FromFloat(0.235f).Round(2).ToString(), "0.24"); // 0.2350000 is a tie, not 0.23499999
    EXPECT_EQ(Decimal::FromDouble(1e-4).ToString(), "0.0001");
    EXPECT_EQ(Decimal::FromDouble(1.5e20).ToString(), "150000000000000000000");
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0"); // below the 28th decimal
}

TEST(Decimal, ValuesOutOfRangeAreInvalidAndStayInvalid) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e30};
    for (double v : bad) {
        const Decimal d = Decimal::FromDouble(v);
        EXPECT_FALSE(d.Valid()) << v;
        EXPECT_FALSE((d + Decimal::FromDouble(1.0)).Valid()) << v;
        EXPECT_TRUE(std::isnan(d.ToDouble())) << v;
    }
    EXPECT_FALSE((D("9") * Decimal::FromDouble(9e27) * Decimal::FromDouble(9e27)).Valid());
    EXPECT_FALSE(Decimal::Parse("1.2.3").has_value());
    EXPECT_FALSE(Decimal::Parse("").has_value());
    EXPECT_FALSE(Decimal::Parse("-").has_value());
}

TEST(Decimal, AddsOperandsFarApartWithoutOverflow) {
    const Decimal sum = Decimal::FromDouble(1e20) + Decimal::FromDouble(1e-20);
    ASSERT_TRUE(sum.Valid());
    EXPECT_EQ(sum.ToDouble(), 1e20);
}

TEST(Decimal, ComparesByValue) {
    EXPECT_TRUE(D("29.99") < D("30"));
    EXPECT_FALSE(D("30") < D("30.00"));
    EXPECT_TRUE(D("-1") < D("0"));
    EXPECT_TRUE(D("20.000000001") > D("20"));
}
