#include "platform/codec/Codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat::codec;

namespace {

// The text below, packed by another tool (Python's gzip and base64 over UTF-16LE), without and with a byte-order
// mark, so that we read what the content pipeline and the backend write, not only what we write ourselves.
const std::string kForeignText = "{\"id\":1,\"name\":\"Ol\xc3\xa1 \xf0\x9f\x98\x80\"}|{\"id\":2}";
const char kForeignPacked[] =
    "H4sIAAAAAAACA6tmUGLIZEgBklYMhgw6QDqPIZEhlyEVLKLE4M+Qw/CQQYHB9gbDPSWGWoYahmokHUZAEQBp3uo7QgAAAA==";
const char kForeignPackedWithBom[] =
    "H4sIAAAAAAACA/v/r5pBiSGTIQVIWjEYMugA6TyGRIZchlSwiBKDP0MOw0MGBQbbGwz3lBhqGWoYkHUYAUUAkn6xoUQAAAA=";
// The same UTF-16LE bytes in a bare zlib stream: not the agreed wrapping.
const char kForeignZlib[] = "eJyrZlBiyGRIAZJWDIYMOkA6jyGRIZchFSyixODPkMPwkEGBwfYGwz0lhlqGGoZqJB1GQBEAdNELpA==";

TEST(PackText, ReadsTextsPackedElsewhere) {
    EXPECT_EQ(UnpackText(kForeignPacked), kForeignText);
    EXPECT_EQ(UnpackText(kForeignPackedWithBom), kForeignText);
}

TEST(PackText, RoundTripsTextsOutsideTheBasicPlane) {
    const std::string texts[] = {
        "",
        "|",
        kForeignText,
        "\xf0\x9f\x8e\x81 x3 \xe2\x82\xac 1.234,50 \xe4\xb8\xad\xe6\x96\x87", // gift, euro, CJK
        std::string(100000, 'q') + "\xf0\x9f\x98\x80",
    };
    for (const auto& text : texts) {
        const auto packed = PackText(text);
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(UnpackText(*packed), text) << text.substr(0, 40);
    }
}

TEST(PackText, RefusesInvalidUtf8) {
    EXPECT_FALSE(PackText("bad \xc0\x80 text").has_value());
}

TEST(PackText, FailsOnEachBrokenLayer) {
    const std::string packedOddBytes = Base64Encode(GzipCompress("abc"));           // 3 bytes of UTF-16: odd
    const std::string packedLoneSurrogate = Base64Encode(GzipCompress("\x3d\xd8")); // high surrogate alone
    struct Case {
        const char* what;
        std::string packed;
    };
    const Case cases[] = {
        {"not Base64", "not base64!"},         {"Base64 of plain bytes", Base64Encode("plain")},
        {"a zlib stream", kForeignZlib},       {"a truncated stream", std::string(kForeignPacked).substr(0, 40)},
        {"odd UTF-16 length", packedOddBytes}, {"unpaired surrogate", packedLoneSurrogate},
    };
    for (const auto& c : cases) EXPECT_FALSE(UnpackText(c.packed).has_value()) << c.what;
}

TEST(PackText, TheCapCountsUtf16Bytes) {
    const std::string text(1000, 'z'); // 2000 bytes of UTF-16
    const auto packed = PackText(text);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(UnpackText(*packed, 2000), text);
    EXPECT_FALSE(UnpackText(*packed, 1999).has_value());
}

} // namespace
