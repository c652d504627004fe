/*
 * Checks MD5, hex output and AES-128 in CBC mode with PKCS7 padding, first against published
 * values and then against command-line tools. The AES tests share one key and one IV; most encrypt
 * a text and feed the result, whole or cut short, to the decryption. Failure is part of the
 * contract: both AES calls return an empty optional for a key or IV of the wrong size, and
 * decryption does so for a bad length or bad padding too. The last test writes its inputs to files
 * and is skipped where the tools are not installed.
 */
#include "platform/codec/Codec.h"

#include "platform/codec/CodecTestUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace plat::codec;
using codec_test::FromHex;

namespace {

// 32 hex digits give 16 bytes, the one key size these functions accept. Key and IV are those of
// the NIST example below, so changing either breaks its expected cipher text.
const std::string kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kIv = FromHex("000102030405060708090a0b0c0d0e0f");

TEST(Md5, MatchesTheReferenceDigests) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
        // Md5 gives the 16 raw bytes and Md5Hex the same digest as 32 lower-case digits, so one
        // table serves both.
        EXPECT_EQ(Md5(c.text), FromHex(c.hex)) << c.text;
    }
}

TEST(Hex, WritesLowerCaseTwoDigitsPerByte) {
    // The length of 4 is needed: without it the string would end at the leading zero byte and be
    // empty. 0x0f checks that the leading zero digit is written, and 0xa0 and 0xff are negative
    // where char is signed.
    EXPECT_EQ(HexEncode(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
    EXPECT_EQ(HexEncode(""), "");
}

// The CBC example of NIST SP 800-38A (F.2.1): four blocks, so the padding block follows them.
TEST(Aes, MatchesTheNistCbcExample) {
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                                      "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    const std::string expected = FromHex("7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
                                         "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7");
    const auto cipher = AesCbcEncrypt(kKey, kIv, plain);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 80u); // a full block of padding after 64 bytes
    // The published example has no padding, so only the first 64 bytes can be compared; the
    // decryption below covers the fifth block.
    EXPECT_EQ(cipher->substr(0, 64), expected);
    EXPECT_EQ(AesCbcDecrypt(kKey, kIv, *cipher), plain);
}

TEST(Aes, RoundTripsEveryLengthAroundTheBlockSize) {
    for (size_t len : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
        const std::string plain(len, static_cast<char>('a' + len % 26));
        const auto cipher = AesCbcEncrypt(kKey, kIv, plain);
        ASSERT_TRUE(cipher.has_value()) << len;
        // Padding adds 1 to 16 bytes, never none: 15 bytes become 16, 16 become 32, and 1000
        // become (62 + 1) * 16 = 1008.
        EXPECT_EQ(cipher->size(), (len / 16 + 1) * 16) << len;
        EXPECT_EQ(AesCbcDecrypt(kKey, kIv, *cipher), plain) << len;
    }
}

TEST(Aes, RefusesKeysAndIvsThatAreNot16Bytes) {
    // 32 bytes would be a proper AES-256 key, but it is refused like the rest, since only AES-128
    // is offered.
    const std::string sizes[] = {"", std::string(15, 'k'), std::string(17, 'k'), std::string(32, 'k')};
    // A full block, so that its length cannot be the reason why decryption refuses.
    const std::string block(16, 'x');
    for (const auto& bad : sizes) {
        EXPECT_FALSE(AesCbcEncrypt(bad, kIv, "text").has_value()) << "key of " << bad.size();
        EXPECT_FALSE(AesCbcEncrypt(kKey, bad, "text").has_value()) << "iv of " << bad.size();
        EXPECT_FALSE(AesCbcDecrypt(bad, kIv, block).has_value()) << "key of " << bad.size();
        EXPECT_FALSE(AesCbcDecrypt(kKey, bad, block).has_value()) << "iv of " << bad.size();
    }
}

TEST(Aes, RejectsCipherTextsOfABadLength) {
    const auto cipher = AesCbcEncrypt(kKey, kIv, "some secret text");
    ASSERT_TRUE(cipher.has_value());
    // The plain text is exactly 16 bytes, so the cipher text is 32 and the last length is 31.
    // Length 0 is a multiple of 16 but still refused, as even an empty text encrypts to one block.
    for (size_t len : {size_t{0}, size_t{1}, size_t{15}, size_t{17}, cipher->size() - 1}) {
        EXPECT_FALSE(AesCbcDecrypt(kKey, kIv, cipher->substr(0, len)).has_value()) << len;
    }
}

// The first cipher block alone decrypts to the first plain block; whether that block ends in valid PKCS7 padding
// decides the outcome, which gives exact cases for the padding check.
TEST(Aes, ChecksThePaddingExactly) {
    struct Case {
        const char* what;
        std::string block;
        std::optional<std::string> plain;
    };
    // The last byte n must lie between 1 and 16, and the last n bytes must all equal n. In "pad 2
    // over a 3" the final 2 is in range but the byte before it is 3. Sixteen bytes of 16 are valid
    // and leave an empty text, which is a result and not a failure.
    const Case cases[] = {
        {"last byte 0", std::string(15, 'p') + '\x00', std::nullopt},
        {"last byte 17", std::string(15, 'p') + '\x11', std::nullopt},
        {"pad 2 over a 3", std::string(14, 'p') + "\x03\x02", std::nullopt},
        {"pad 1", std::string(15, 'p') + '\x01', std::string(15, 'p')},
        {"pad 2", std::string(14, 'p') + "\x02\x02", std::string(14, 'p')},
        {"a whole block of 16", std::string(16, '\x10'), std::string()},
    };
    for (const auto& c : cases) {
        // Each 16-byte block encrypts to 32 bytes; cutting the cipher text to 16 drops the real
        // padding block, so the decryption must take the case's own last bytes as padding.
        const auto cipher = AesCbcEncrypt(kKey, kIv, c.block);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(AesCbcDecrypt(kKey, kIv, cipher->substr(0, 16)), c.plain) << c.what;
    }
}

TEST(Aes, AnotherKeyDoesNotDecrypt) {
    const auto cipher = AesCbcEncrypt(kKey, kIv, "{\"code\":0,\"msg\":\"ok\"}");
    ASSERT_TRUE(cipher.has_value());
    // Flips a single bit of the key, 0x2b to 0x2a in the first byte, to show that even the nearest
    // key does not give the text back.
    std::string otherKey = kKey;
    otherKey[0] = static_cast<char>(otherKey[0] ^ 1);
    const auto wrong = AesCbcDecrypt(otherKey, kIv, *cipher);
    // Either the padding check fails or the text is garbage; it is never the plain text.
    EXPECT_NE(wrong, std::optional<std::string>("{\"code\":0,\"msg\":\"ok\"}"));
}

// Our output equals what the openssl and md5sum tools print for the same input.
TEST(CryptoInterop, MatchesTheCommandLineTools) {
    if (!codec_test::HaveTool("openssl") || !codec_test::HaveTool("md5sum")) {
        GTEST_SKIP() << "openssl or md5sum not installed";
    }
    testing_support::TempDir dir;
    // Covers an empty file, a part of a block, exactly one block, and 1004 bytes that include
    // values above 0x7f.
    const std::string inputs[] = {"", "abc", std::string(16, 'b'), std::string(1000, '\xe9') + "tail"};
    int index = 0;
    for (const auto& input : inputs) {
        const std::string path = dir.File("in" + std::to_string(index++));
        // The stream is a temporary, closed at the end of this statement; the data is therefore in
        // the file before the tools below open it.
        std::ofstream(path, std::ios::binary) << input;

        // With -K and -iv openssl takes the raw key and IV in hex, so it derives nothing from a
        // password and writes no salt header. It pads by PKCS7 by default, which makes the outputs
        // comparable byte for byte.
        const auto tool = codec_test::RunCommand("openssl enc -aes-128-cbc -K " + HexEncode(kKey) + " -iv " +
                                                 HexEncode(kIv) + " -in '" + path + "'");
        ASSERT_TRUE(tool.has_value());
        EXPECT_EQ(AesCbcEncrypt(kKey, kIv, input), *tool) << input.size() << " bytes";

        const auto sum = codec_test::RunCommand("md5sum '" + path + "'");
        ASSERT_TRUE(sum.has_value());
        // md5sum prints the file name after the digest, so only the first 32 characters are
        // compared.
        EXPECT_EQ(sum->substr(0, 32), Md5Hex(input)) << input.size() << " bytes";
    }
}

} // namespace
