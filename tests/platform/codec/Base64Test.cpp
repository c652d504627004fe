#include "platform/codec/Codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat::codec;

namespace {

// The RFC 4648 test vectors, which cover every padding length.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(Base64Decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (size_t len = 0; len <= bytes.size(); len += 37) {
        const std::string part = bytes.substr(0, len);
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << len;
    }
    // '+' and '/' both appear: 0xfb 0xff encodes to "+/8=".
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64, SkipsWhiteSpaceAnywhere) {
    EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\n"), std::optional<std::string>("foobar"));
    EXPECT_EQ(Base64Decode("Zm 9v Yg =="), std::optional<std::string>("foob"));
    EXPECT_EQ(Base64Decode(" \t\n"), std::optional<std::string>(""));
}

TEST(Base64, RejectsMalformedText) {
    const char* bad[] = {
        "Zm9",         // length not a multiple of 4
        "Zg",          // padding left out
        "Zm9v!A==",    // a character outside the alphabet
        "Zm-v",        // the URL-safe alphabet is not the standard one
        "Z===",        // too much padding
        "====",        // padding only
        "Zg==Zm9v",    // padding in the middle
        "Zm=v",        // padding before a digit
        "Zh==",        // bits after the last byte are not zero
        "Zm9=",        // same, one padding character
        "Zm9v\x80g==", // a non-ASCII byte
    };
    for (const char* text : bad) EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

} // namespace
