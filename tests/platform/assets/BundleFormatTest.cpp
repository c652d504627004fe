// The bundle archive: what the writer packs reads back byte for byte, and every damaged length, offset or size
// is reported as corrupt instead of being read past.

#include "platform/assets/BundleFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using plat::AssetKind;
using plat::BundleArchive;
using plat::BundleWriter;

namespace {

// The archive header begins right after the leading block, so every position in these tests is
// counted from here.
constexpr size_t kArchive = plat::kBundleLeadingBlockSize;
// The header takes 16 bytes: the magic at +0, then the version at +4, the entry count at +8 and
// the index size at +12, each four bytes wide.
constexpr size_t kIndex = kArchive + 16; // first index entry

// Overwrites `width` bytes in place, lowest byte first: 500 with a width of 2 is stored as F4 01.
// The string is not grown, so the whole field must already lie inside it.
void PutLE(std::string& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Two entries let a test claim one too few or one too many. The checks are EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::string TwoEntryBundle() {
    BundleWriter w;
    EXPECT_TRUE(w.Add("Assets/GameRes/UIPrefabs/A.prefab", AssetKind::Template, "{\"name\":\"A\"}"));
    EXPECT_TRUE(w.Add("b", AssetKind::Text, std::string(200, 'x')));
    return w.Finish();
}

} // namespace

TEST(BundleFormat, WhatIsWrittenReadsBackAfterTheLeadingBlock) {
    BundleWriter w;
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first one.
    const std::string binary("\0\x01\xff\0", 4);
    ASSERT_TRUE(w.Add("Assets/GameRes/Config/resources.xml", AssetKind::Text, "<root/>"));
    ASSERT_TRUE(w.Add("empty", AssetKind::AudioClip, ""));
    ASSERT_TRUE(w.Add("bin.bytes", AssetKind::Text, binary));
    ASSERT_TRUE(w.Add("atlas.spriteatlas", AssetKind::SpriteAtlas, "{}"));
    std::string file = w.Finish();
    // Readers skip the leading block unread: whatever it holds does not matter.
    for (size_t i = 0; i < kArchive; ++i) file[i] = static_cast<char>(0xA5);

    std::string error;
    const auto archive = BundleArchive::FromFileBytes(file, error);
    ASSERT_TRUE(archive.has_value()) << error;
    ASSERT_EQ(archive->entries().size(), 4u);
    const auto* xml = archive->Find("Assets/GameRes/Config/resources.xml");
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(archive->Bytes(*xml), "<root/>");
    EXPECT_EQ(archive->Find("empty")->kind, AssetKind::AudioClip);
    EXPECT_EQ(archive->Bytes(*archive->Find("empty")), "");
    EXPECT_EQ(archive->Bytes(*archive->Find("bin.bytes")), binary);
    EXPECT_EQ(archive->Find("atlas.spriteatlas")->kind, AssetKind::SpriteAtlas);
    EXPECT_EQ(archive->Find("missing"), nullptr);
    EXPECT_EQ(archive->entries()[0].name, "Assets/GameRes/Config/resources.xml"); // archive order kept
}

TEST(BundleFormat, AnEmptyBundleIsValid) {
    std::string error;
    const auto archive = BundleArchive::FromFileBytes(BundleWriter().Finish(), error);
    ASSERT_TRUE(archive.has_value()) << error;
    EXPECT_TRUE(archive->entries().empty());
}

// A refused name leaves no trace: after the duplicate and the name one character over the limit,
// the size is still 1.
TEST(BundleFormat, TheWriterRefusesNamesItCannotIndex) {
    BundleWriter w;
    EXPECT_TRUE(w.Add("a", AssetKind::Text, "1"));
    EXPECT_FALSE(w.Add("a", AssetKind::Text, "2"));
    EXPECT_FALSE(w.Add("", AssetKind::Text, "3"));
    EXPECT_FALSE(w.Add(std::string(plat::kBundleMaxNameLength + 1, 'n'), AssetKind::Text, "4"));
    EXPECT_EQ(w.size(), 1u);
}

// Each row damages one part of a good bundle and expects the message of the check that should
// catch it, so a file refused for some other reason still fails the test.
TEST(BundleFormat, DamagedFilesAreReportedAsCorrupt) {
    // First entry: kind at kIndex, name length at +1, name (33 bytes) at +3, offset at +36, size at +44.
    const size_t firstName = 33;
    const size_t offsetAt = kIndex + 3 + firstName;
    const size_t sizeAt = offsetAt + 8;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* errorFragment;
    };
    // The bundle holds two entries. Claiming 3 makes the reader run out of index, while claiming 1
    // leaves index bytes unread; both are errors, so the count and the index size must agree
    // exactly.
    const Case cases[] = {
        {"shorter than the header", [](std::string& b) { b.resize(kArchive + 10); }, "too short"},
        {"no leading block", [](std::string& b) { b.erase(0, kArchive); }, "magic"},
        {"bad magic", [](std::string& b) { b[kArchive] = 'X'; }, "magic"},
        {"future version", [](std::string& b) { PutLE(b, kArchive + 4, 2, 4); }, "version"},
        {"huge entry count", [](std::string& b) { PutLE(b, kArchive + 8, 0xFFFFFFFFu, 4); }, "over the limit"},
        {"more entries than the index holds", [](std::string& b) { PutLE(b, kArchive + 8, 3, 4); },
         "truncated or malformed"},
        {"index larger than the file", [](std::string& b) { PutLE(b, kArchive + 12, 1u << 30, 4); }, "does not fit"},
        {"unknown kind", [](std::string& b) { b[kIndex] = 9; }, "unknown kind"},
        {"empty name", [](std::string& b) { PutLE(b, kIndex + 1, 0, 2); }, "truncated or malformed"},
        {"name running past the index", [](std::string& b) { PutLE(b, kIndex + 1, 500, 2); }, "truncated or malformed"},
        {"offset past the end", [&](std::string& b) { PutLE(b, offsetAt, 1u << 20, 8); }, "outside the file"},
        {"size past the end", [&](std::string& b) { PutLE(b, sizeAt, 1u << 20, 8); }, "outside the file"},
        {"offset plus size wrapping around",
         [&](std::string& b) {
             // The size is 2^64 - 51, so adding the offset 100 in 64 bits wraps to 49. A plain
             // `offset + size <= length` test would accept that small sum, so the reader must
             // compare without overflowing.
             PutLE(b, offsetAt, 100, 8);
             PutLE(b, sizeAt, ~uint64_t{0} - 50, 8);
         },
         "outside the file"},
        {"offset inside the index", [&](std::string& b) { PutLE(b, offsetAt, 16, 8); }, "outside the file"},
        {"data cut short", [](std::string& b) { b.pop_back(); }, "outside the file"},
        {"index with trailing bytes",
         [](std::string& b) {
             // Claim one entry only: the second entry's bytes are then left over in the index.
             PutLE(b, kArchive + 8, 1, 4);
         },
         "beyond its entries"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so one row's damage never carries over to the next.
        std::string bytes = TwoEntryBundle();
        // Confirms the positions worked out above before anything is overwritten; if the entry
        // layout changes, this stops the test instead of letting the damage land on another field.
        ASSERT_EQ(bytes.compare(kIndex + 3, firstName, "Assets/GameRes/UIPrefabs/A.prefab"), 0);
        c.damage(bytes);
        std::string error;
        const auto archive = BundleArchive::FromFileBytes(bytes, error);
        EXPECT_FALSE(archive.has_value()) << c.what;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.what << ": " << error;
    }
}

// The writer refuses a repeated name, so the duplicate has to be made by patching finished bytes.
// Names of equal length leave all the lengths and offsets valid, and only the repetition can be at
// fault.
TEST(BundleFormat, ADuplicatedNameIsCorrupt) {
    BundleWriter w;
    ASSERT_TRUE(w.Add("aa", AssetKind::Text, "1"));
    ASSERT_TRUE(w.Add("ab", AssetKind::Text, "2"));
    std::string bytes = w.Finish();
    // The first entry takes 21 bytes: kind 1, name length 2, name `aa` 2, offset 8 and size 8. The
    // second entry's name follows its own kind and length, 3 bytes further on.
    const size_t secondName = kIndex + (1 + 2 + 2 + 8 + 8) + 3;
    ASSERT_EQ(bytes.compare(secondName, 2, "ab"), 0);
    bytes[secondName + 1] = 'a';
    std::string error;
    EXPECT_FALSE(BundleArchive::FromFileBytes(bytes, error).has_value());
    EXPECT_NE(error.find("appears twice"), std::string::npos) << error;
}

// Extensions match in any letter case, and one with no kind of its own, such as `.xml` or
// `.bytes`, counts as text. The bare name `prefab` has no dot, hence no extension, and is text
// too.
TEST(BundleFormat, KindsFollowTheFileExtension) {
    const std::pair<const char*, AssetKind> cases[] = {
        {"UIPrefabs/MainView.prefab", AssetKind::Template},
        {"x/Main.PREFAB", AssetKind::Template},
        {"Atlas/common.spriteatlas", AssetKind::SpriteAtlas},
        {"Audio/Mixer.mixer", AssetKind::AudioMixer},
        {"Audio/click.audio", AssetKind::AudioClip},
        {"Config/resources.xml", AssetKind::Text},
        {"sprite2atlas.bytes", AssetKind::Text},
        {"prefab", AssetKind::Text},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(plat::AssetKindForFileName(name), kind) << name;
}
