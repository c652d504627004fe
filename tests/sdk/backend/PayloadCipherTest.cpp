// The payload cipher: the domain parser behind the key, the per-URL caches, the round trip, the plain-text
// pass-through, and byte-for-byte agreement with `openssl enc` and `md5sum`.

#include "sdk/backend/PayloadCipher.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/UtilsText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

using Tarnwick::PayloadCipher;

namespace {

// Checks the cipher that seals request and reply texts, first against fixed expectations and then
// against the output of shell tools. A URL is reduced to its domain, the digest of that domain
// supplies both the key and the IV, and texts are sealed and opened with that pair. The fixture
// gives each test empty caches and a configured server URL, because the tests that pass an empty
// URL depend on that configuration. The last test needs md5sum and openssl to be callable from the
// shell.
class PayloadCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        PayloadCipher::ResetCaches();
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->serverUrl = "https://api.tapblast.com/v1";
        Tarnwick::TWConfig::SetInstance(config);
    }
    void TearDown() override {
        PayloadCipher::ResetCaches();
        Tarnwick::TWConfig::Reset();
    }
};

// Runs a shell command and answers its standard output.
std::string RunCommand(const std::string& command) {
    std::string out;
    // The deleter closes the pipe on each way out. The command's exit status is dropped, so a tool
    // that fails to run shows up only as a short or empty output in the comparison that follows.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    return out;
}

// md5sum reading standard input prints the digest, two spaces, a dash and a newline; stripping
// those from the end leaves the 32 digits. Standard base64 has no dash in its alphabet, so
// openssl's output loses only its line end.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '-')) s.pop_back();
    return s;
}

} // namespace

TEST_F(PayloadCipherTest, TheRegistrableDomainOfAUrl) {
    struct Case {
        const char* input;
        const char* domain;
    };
    // Traced for a.comb.com: the suffix is .com, taking out both occurrences leaves "ab", and
    // putting the suffix back gives ab.com.
    const Case cases[] = {
        {"https://api.tapblast.com/v1/user", "tapblast.com"},
        {"http://www.tapblast.com", "tapblast.com"},
        {"  HTTPS://Stats.Example.NET/path  ", "example.net"},
        {"https://a.b.c.example.co.uk/x", "example.co.uk"},
        {"example.com.br", "example.com.br"},
        {"tapblast.io", "tapblast.io"},
        {"https://game.example.org?x=1", ""}, // only the path separator ends the host
        {"http://127.0.0.1:8080/", ""},       // no listed suffix: the empty domain
        {"http://localhost:9000", ""},
        {"", ""},
        {"https://a.comb.com", "ab.com"}, // every occurrence of the suffix goes, not only the last one
        {"https://sub.www.example.com", "example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(PayloadCipher::GetTopDomainName(c.input), c.domain) << c.input;
}

TEST_F(PayloadCipherTest, KeysAreDerivedOncePerUrlTextAndSharedByItsDomain) {
    const std::string a = "https://api.tapblast.com/a";
    const std::string b = "https://api.tapblast.com/b";
    EXPECT_EQ(PayloadCipher::GetPPPP(a), PayloadCipher::GetPPPP(b));
    EXPECT_EQ(PayloadCipher::GetVVVV(a), PayloadCipher::GetVVVV(b));
    // Four calls over two URL texts leave two entries: the count follows the full URL, not the
    // domain, and the key and the IV of one URL share an entry.
    EXPECT_EQ(PayloadCipher::CachedUrlCount(), 2u); // separate entries, same key

    const std::string digest = plat::codec::Md5Hex("tapblast.com");
    // The digest has 32 hex characters: the first 16 are the key and the last 16 the IV, each used
    // as text.
    EXPECT_EQ(PayloadCipher::GetPPPP(a), digest.substr(0, 16));
    EXPECT_EQ(PayloadCipher::GetVVVV(a), digest.substr(16));
    EXPECT_EQ(PayloadCipher::GetPPPP("http://10.0.0.1"), plat::codec::Md5Hex("").substr(0, 16));
}

TEST_F(PayloadCipherTest, AnEmptyUrlMeansTheConfiguredServerUrl) {
    // Two sealed texts can be compared for equality because the IV comes from the domain too: the
    // same text under the same domain gives the same output each time.
    const std::string viaDefault = PayloadCipher::EntryData("{\"a\":1}", "", PayloadCipher::EntryType::AES);
    const std::string explicitUrl =
        PayloadCipher::EntryData("{\"a\":1}", "https://api.tapblast.com/v1", PayloadCipher::EntryType::AES);
    EXPECT_EQ(viaDefault, explicitUrl);
    const std::string otherDomain =
        PayloadCipher::EntryData("{\"a\":1}", "https://stats.other.net", PayloadCipher::EntryType::AES);
    EXPECT_NE(viaDefault, otherDomain);
}

TEST_F(PayloadCipherTest, DecryptionUndoesEncryptionForEveryText) {
    // The lengths sit around the 16-byte AES block: below one block, exactly one, one byte over,
    // and many blocks. The accented text has more bytes than characters.
    const std::string texts[] = {
        "x", "{\"code\":0}", std::string(16, 'a'), std::string(17, 'b'), "ünïcödé ✓ 中文", std::string(5000, 'z')};
    for (const auto& text : texts) {
        const std::string sealed = PayloadCipher::EntryData(text, "", PayloadCipher::EntryType::AES);
        // DecryptData hands back what it cannot open, so a cipher that did nothing in both
        // directions would still pass the round trip below; this line rules that out.
        EXPECT_NE(sealed, text);
        EXPECT_EQ(PayloadCipher::DecryptData(sealed, "", PayloadCipher::EntryType::AES), text);
    }
    EXPECT_EQ(PayloadCipher::EntryData("", "", PayloadCipher::EntryType::AES), "");
    EXPECT_EQ(PayloadCipher::DecryptData("", "", PayloadCipher::EntryType::AES), "");
}

TEST_F(PayloadCipherTest, TextThatDoesNotDecryptComesBackUnchangedWithOneErrorLine) {
    // This one is well-formed base64 of whole blocks and fails only because its key belongs to
    // another domain. Of the others, the first is not base64, and AAAA decodes to three bytes,
    // less than a block.
    const std::string sealedElsewhere =
        PayloadCipher::EntryData("{\"code\":0}", "https://other.net", PayloadCipher::EntryType::AES);
    for (const std::string& text :
         {std::string("{\"code\":0,\"msg\":\"plain\"}"), std::string("AAAA"), sealedElsewhere}) {
        // A new capture for each text, so that the count of one is per text and not a running
        // total.
        testing_support::LogCapture log;
        EXPECT_EQ(PayloadCipher::DecryptData(text, "", PayloadCipher::EntryType::AES), text);
        EXPECT_EQ(log.Count("PayloadCipher: decryption failed"), 1) << text;
    }
}

// The peer may be written with any toolkit: what we send must be what openssl makes of the same key material.
TEST_F(PayloadCipherTest, MatchesOpensslEncAndMd5sumOnTheSameKeyMaterial) {
    testing_support::TempDir dir;
    const std::string url = "https://api.tapblast.com/v1";
    const std::string domain = PayloadCipher::GetTopDomainName(url);
    // The file holds the domain with no line end, since md5sum would hash that byte as well.
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("domain"), domain));
    const std::string md5 = Trimmed(RunCommand("md5sum < " + dir.File("domain")));
    EXPECT_EQ(Tarnwick::Utils::MD5String(domain), md5);

    const std::string key = PayloadCipher::GetPPPP(url);
    const std::string iv = PayloadCipher::GetVVVV(url);
    EXPECT_EQ(key, md5.substr(0, 16));
    EXPECT_EQ(iv, md5.substr(16));

    // The 48 letters fill exactly three blocks, where a difference in padding from openssl would
    // show.
    const std::string texts[] = {"{\"biz_codes\":\"TarnwickSdk\",\"lang\":\"pt\"}", std::string(48, 'q'), "ünïcödé ✓"};
    for (const auto& text : texts) {
        ASSERT_TRUE(plat::WriteFileAtomic(dir.File("plain"), text));
        // The key and IV are the ASCII bytes of the hex texts, hence their hex again for openssl.
        const std::string keyHex = plat::codec::HexEncode(key);
        // Sixteen characters become 32 hex digits, the 128 bits that openssl expects; the
        // character a, for example, becomes 61.
        const std::string ivHex = plat::codec::HexEncode(iv);
        // The -A option keeps the base64 on one line; without it openssl breaks long output into
        // lines and the comparison fails.
        const std::string theirs = Trimmed(RunCommand("openssl enc -aes-128-cbc -K " + keyHex + " -iv " + ivHex +
                                                      " -base64 -A -in " + dir.File("plain")));
        const std::string ours = PayloadCipher::EntryData(text, url, PayloadCipher::EntryType::AES);
        EXPECT_EQ(ours, theirs) << text;

        ASSERT_TRUE(plat::WriteFileAtomic(dir.File("sealed"), ours));
        // Left untrimmed, because the opened text must match to the last byte.
        const std::string back = RunCommand("openssl enc -d -aes-128-cbc -K " + keyHex + " -iv " + ivHex +
                                            " -base64 -A -in " + dir.File("sealed"));
        EXPECT_EQ(back, text);
    }
}
