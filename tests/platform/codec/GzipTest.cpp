#include "platform/codec/Codec.h"

#include "platform/codec/CodecTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat::codec;
using codec_test::FromHex;

namespace {

// A stream written by gzip(1) for "hello\n", so that we read what other tools write.
const std::string kHelloGz = FromHex("1f8b0800000000000203cb48cdc9c9e702002030 3a36 0600 0000");

std::string SampleText(size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "level " + std::to_string(i % 977) + " tiles=[1,2,3];\n";
    text.resize(size);
    return text;
}

TEST(Gzip, ReadsWhatGzipWrites) {
    EXPECT_EQ(GzipDecompress(kHelloGz), std::optional<std::string>("hello\n"));
}

TEST(Gzip, RoundTripsTextsAndBinaryData) {
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 2654435761u) >> 24));
    const std::string inputs[] = {"", "a", std::string(1, '\0'), SampleText(200 * 1024), binary};
    for (const auto& input : inputs) {
        for (int level : {1, 6, 9}) {
            const std::string gz = GzipCompress(input, level);
            ASSERT_GE(gz.size(), 18u);
            EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f); // a gzip member, not a bare zlib stream
            EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
            EXPECT_EQ(GzipDecompress(gz), input) << input.size() << " bytes at level " << level;
        }
    }
}

TEST(Gzip, RejectsTruncatedStreams) {
    const std::string gz = GzipCompress(SampleText(5000));
    for (size_t keep : {size_t{0}, size_t{5}, size_t{10}, gz.size() / 2, gz.size() - 4, gz.size() - 1}) {
        EXPECT_FALSE(GzipDecompress(gz.substr(0, keep)).has_value()) << "kept " << keep << " of " << gz.size();
    }
}

TEST(Gzip, RejectsCorruptStreams) {
    const std::string good = GzipCompress(SampleText(5000));
    struct Case {
        const char* what;
        size_t offset;
    };
    const Case cases[] = {
        {"magic", 0},
        {"method", 2},
        {"deflate data", good.size() / 2},
        {"CRC-32", good.size() - 8},
        {"length", good.size() - 4},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        bad[c.offset] = static_cast<char>(bad[c.offset] ^ 0x5a);
        EXPECT_FALSE(GzipDecompress(bad).has_value()) << c.what;
    }
}

TEST(Gzip, RejectsOtherContainersAndTrailingBytes) {
    // A zlib stream of "hello" (deflate with a zlib header instead of a gzip one).
    EXPECT_FALSE(GzipDecompress(FromHex("789ccb48cdc9c90700062c0215")).has_value());
    EXPECT_FALSE(GzipDecompress("plain text, not compressed").has_value());
    EXPECT_FALSE(GzipDecompress(kHelloGz + "junk").has_value());
    EXPECT_FALSE(GzipDecompress(kHelloGz + kHelloGz).has_value()); // one member only
}

TEST(Gzip, StopsAtTheInflationCap) {
    const std::string zeros(4 * 1024 * 1024, '\0');
    const std::string bomb = GzipCompress(zeros, 9); // a few KB that inflate to 4 MB
    ASSERT_LT(bomb.size(), 10000u);
    struct Case {
        size_t cap;
        bool ok;
    };
    const Case cases[] = {
        {zeros.size(), true},      // exactly the cap is allowed
        {zeros.size() - 1, false}, // one byte over is not
        {64 * 1024, false},        // far over: fails without inflating the rest
        {0, false},
    };
    for (const auto& c : cases) {
        const auto out = GzipDecompress(bomb, c.cap);
        EXPECT_EQ(out.has_value(), c.ok) << "cap " << c.cap;
        if (out) {
            EXPECT_EQ(*out, zeros);
        }
    }
    EXPECT_EQ(GzipDecompress(GzipCompress(""), 0), std::optional<std::string>(""));
}

TEST(Gzip, AFalseLengthInTheTrailerIsCaughtNotTrusted) {
    // The trailer's length is only a hint for the first allocation; a lie there must not pass the check.
    std::string gz = GzipCompress(SampleText(3000));
    gz[gz.size() - 1] = static_cast<char>(0x7f); // announces about 2 GB
    EXPECT_FALSE(GzipDecompress(gz).has_value());
}

} // namespace
