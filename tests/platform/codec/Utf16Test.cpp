/*
 * Checks the conversion between UTF-8 and UTF-16LE, both held as raw bytes in a std::string.
 * Well-formed texts must convert exactly in both directions, while malformed input must give an
 * empty optional rather than a repaired or shortened text. Each table row carries a label that
 * names it when its check fails.
 */
#include "platform/codec/Codec.h"

#include "platform/codec/CodecTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat::codec;
using codec_test::FromHex;

namespace {

TEST(Utf16, ConvertsBothWays) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string utf16le;
    };
    // Units are stored low byte first. Above U+FFFF a pair is needed: U+1F600 less 0x10000 is
    // 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give DE00, hence 3dd800de.
    // The NUL row passes its length, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII", "Ab", FromHex("41006200")},
        {"NUL inside", std::string("a\0b", 3), FromHex("610000006200")},
        {"two-byte", "\xc3\xa9", FromHex("e900")},                    // U+00E9
        {"three-byte", "\xe2\x82\xac", FromHex("ac20")},              // U+20AC
        {"last BMP", "\xef\xbf\xbf", FromHex("ffff")},                // U+FFFF
        {"surrogate pair", "\xf0\x9f\x98\x80", FromHex("3dd800de")},  // U+1F600
        {"first astral", "\xf0\x90\x80\x80", FromHex("00d800dc")},    // U+10000
        {"last code point", "\xf4\x8f\xbf\xbf", FromHex("ffdbffdf")}, // U+10FFFF
    };
    for (const auto& c : cases) {
        // An empty optional equals no string, so a refusal fails even the empty row.
        EXPECT_EQ(Utf8ToUtf16LE(c.utf8), c.utf16le) << c.what;
        EXPECT_EQ(Utf16LEToUtf8(c.utf16le), c.utf8) << c.what;
    }
    const std::string mixed = "R$ 1.234,50 \xf0\x9f\x92\xb0 ol\xc3\xa1";
    const auto units = Utf8ToUtf16LE(mixed);
    // Stops here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(Utf16LEToUtf8(*units), mixed);
}

TEST(Utf16, RejectsMalformedUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Boundary rows sit just past what is valid: f4 90 80 80 would decode to 0x110000, and ed a0
    // 80 to the surrogate D800.
    const Case cases[] = {
        {"overlong NUL", "\xc0\x80"},
        {"overlong slash", "\xc1\xaf"},
        {"overlong three-byte", "\xe0\x80\xaf"},
        {"overlong four-byte", "\xf0\x80\x80\xaf"},
        {"overlong U+FFFF in four bytes", "\xf0\x8f\xbf\xbf"},
        {"encoded high surrogate", "\xed\xa0\x80"},
        {"encoded low surrogate", "\xed\xbf\xbf"},
        {"past U+10FFFF", "\xf4\x90\x80\x80"},
        {"lead byte F5", "\xf5\x80\x80\x80"},
        {"lone continuation", "a\x80"},
        {"truncated at the end", "a\xe2\x82"},
        {"truncated before ASCII", "\xe2\x82z"},
        {"byte FF", "\xff"},
    };
    for (const auto& c : cases) EXPECT_FALSE(Utf8ToUtf16LE(c.bytes).has_value()) << c.what;
}

TEST(Utf16, RejectsMalformedUtf16) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // 3dd8 is the high surrogate D83D, which must be followed directly by a unit in DC00 to DFFF;
    // 4100 is the letter A.
    const Case cases[] = {
        {"odd length", FromHex("410042")},
        {"one byte", FromHex("41")},
        {"high surrogate at the end", FromHex("41003dd8")},
        {"high surrogate before a letter", FromHex("3dd84100")},
        {"two high surrogates", FromHex("3dd83dd8")},
        {"lone low surrogate", FromHex("00de4100")},
        {"pair in the wrong order", FromHex("00de3dd8")},
    };
    for (const auto& c : cases) EXPECT_FALSE(Utf16LEToUtf8(c.bytes).has_value()) << c.what;
}

} // namespace
