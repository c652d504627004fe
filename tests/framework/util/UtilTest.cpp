/*
 * Checks the small helpers the game code leans on: account rules, date differences, hashes, number
 * and text conversions, scene lookups, constant lists, packed text and JSON. Most tests run a
 * table of inputs through one helper, and bad input is expected to come back as an empty result,
 * often with a log line that LogCapture counts. Several helpers read process-wide services such as
 * the random source, the clock, the network state and the paths. A test that replaces one of these
 * puts it back before it ends, since the change would otherwise reach the tests that run after it.
 */
#include "framework/util/GameTrackNameDef.h"
#include "framework/util/JsonUtil.h"
#include "framework/util/RandomList.h"
#include "framework/util/TWCategory.h"
#include "framework/util/UtilFiles.h"
#include "framework/util/UtilNumbers.h"
#include "framework/util/UtilObjects.h"
#include "framework/util/UtilText.h"
#include "framework/util/UtilTime.h"

#include "framework/ports/fakes/FakeEmailCheck.h"
#include "framework/util/CultureScope.h"
#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using framework_test::CultureScope;
namespace Util = game::Util;
using game::WithDrawTypes;
using testing_support::LogCapture;

// Installs a fake e-mail test for each case, so the account rules run without the SDK, and removes
// it again afterwards.
class AccountCheck : public ::testing::Test {
protected:
    void SetUp() override {
        email = std::make_shared<game::FakeEmailCheck>();
        game::EmailCheck::Install(email);
    }
    void TearDown() override { game::EmailCheck::Reset(); }
    // The same object the port holds, which lets a test read the addresses it was asked about.
    std::shared_ptr<game::FakeEmailCheck> email;
};

// Each payout service has its own account rule; an empty account never passes.
TEST_F(AccountCheck, RulesPerPayoutService) {
    struct Case {
        WithDrawTypes type;
        std::string account;
        bool expected;
    };
    // The CashApp limit of 20 counts UTF-16 units, not bytes. The emoji takes four bytes but two
    // units, so 18 letters and the emoji make 20 and pass, while 19 make 21 and fail. With é the
    // text is 21 bytes long but 20 units, so it passes. DANA takes 08 and then 7 to 12 digits.
    // Pix, OVO and Livin take any text that is not empty, even a single blank.
    const Case cases[] = {
        {WithDrawTypes::CashApp, std::string(20, 'a'), true},
        {WithDrawTypes::CashApp, std::string(21, 'a'), false},
        {WithDrawTypes::CashApp, "$cash", true},
        {WithDrawTypes::CashApp, "", false},
        {WithDrawTypes::DANA, "081234567", true},        // 08 and 7 digits
        {WithDrawTypes::DANA, "08123456789012", true},   // 08 and 12 digits
        {WithDrawTypes::DANA, "081234", false},          // too short
        {WithDrawTypes::DANA, "081234567890123", false}, // 13 digits after 08
        {WithDrawTypes::DANA, "+6281234567", false},     // international prefix instead of 08
        {WithDrawTypes::DANA, "0812345a7", false},
        {WithDrawTypes::DANA, "081234567\n", false},                                    // no trailing line break
        {WithDrawTypes::CashApp, std::string(18, 'a') + "\xF0\x9F\x98\x80", true},      // 20 UTF-16 units
        {WithDrawTypes::CashApp, std::string(19, 'a') + "\xF0\x9F\x98\x80", false},     // 21
        {WithDrawTypes::CashApp, std::string(20, 'a').replace(0, 1, "\xC3\xA9"), true}, // é counts once
        {WithDrawTypes::DANA, "", false},
        {WithDrawTypes::Pix, "anything", true},
        {WithDrawTypes::OVO, "x", true},
        {WithDrawTypes::Livin, " ", true},
        {WithDrawTypes::Pix, "", false},
        {WithDrawTypes::Paypal, "player@mail.com", true},
        {WithDrawTypes::Paypal, "player", false},
        {WithDrawTypes::Pagbank, "a@b.co", true},
        {WithDrawTypes::None, "a@b.co", true},
        {WithDrawTypes::None, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::CheckAvailable(c.account, c.type), c.expected)
            << static_cast<int>(c.type) << " \"" << c.account << "\"";
    }
}

// Only the e-mail services ask the SDK's e-mail test; without it no text is an e-mail address.
TEST_F(AccountCheck, EmailServicesAskTheSdkTest) {
    // DANA is decided by its digit rule alone, so this number must not show up in the list of
    // addresses asked about.
    Util::CheckAvailable("0812345678", WithDrawTypes::DANA);
    Util::CheckAvailable("who@where.org", WithDrawTypes::Paypal);
    EXPECT_EQ(email->asked, std::vector<std::string>{"who@where.org"});
    // With no e-mail test installed, the address that can be checked no longer passes: the answer
    // is false, not an error.
    game::EmailCheck::Reset();
    EXPECT_FALSE(Util::CheckAvailable("who@where.org", WithDrawTypes::Paypal));
}

// Whole days between two dates written in the device's culture, cut toward zero; ISO dates read too.
TEST(DateDiff, WholeDaysInEachCulture) {
    // The start is late in the day on purpose. A day and a half later is 1 February, 06:00, which
    // is two dates on but only one whole day.
    const plat::DateTime start = plat::DateTime::FromParts(2026, 1, 30, 18, 0, 0);
    for (const auto& device : {framework_test::kEnUs, framework_test::kIdId, framework_test::kPtBr}) {
        // The culture holds for one turn of the loop. The same moment is written with the month
        // first in en-US and the day first in the other two, so text read by the wrong rule would
        // give another date or none.
        CultureScope scope(device.culture, device.lang);
        const plat::Culture& culture = plat::Culture::Current();
        const std::string from = start.ToString("G", culture);
        EXPECT_EQ(Util::DateDiff(from, start.AddDays(1.5).ToString("G", culture)), 1) << device.culture << " " << from;
        // Minus one and a half days gives -1. Rounding down would give -2.
        EXPECT_EQ(Util::DateDiff(from, start.AddDays(-1.5).ToString("G", culture)), -1) << device.culture;
        // 0.9 days end on the next date, at 15:36, yet no full day has passed, so the result is 0.
        EXPECT_EQ(Util::DateDiff(from, start.AddDays(0.9).ToString("G", culture)), 0) << device.culture;
        EXPECT_EQ(Util::DateDiff(from, start.AddDays(31).ToString("G", culture)), 31) << device.culture;
        // 31 days of January and 28 of February make 59, whatever the culture.
        EXPECT_EQ(Util::DateDiff("2026-01-01", "2026-03-01"), 59) << device.culture;
    }
}

// A text that is no date is reported, not thrown.
TEST(DateDiff, ATextThatIsNoDateIsReported) {
    CultureScope scope("en-US", "en_US.UTF-8");
    LogCapture log;
    // The empty optional keeps a failed reading apart from 0, which is a valid answer for two
    // moments on the same day.
    EXPECT_EQ(Util::DateDiff("yesterday", "2026-01-01"), std::nullopt);
    EXPECT_EQ(Util::DateDiff("2026-01-01", ""), std::nullopt);
    EXPECT_EQ(log.Count("Util DateDiff: not a date"), 2);
}

// The small conversions: MD5 of text and of a file, the id after the last "_", draws from the random service
// and the wall clock in milliseconds.
TEST(UtilHelpers, SmallConversions) {
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    testing_support::TempDir dir;
    {
        // The file is opened in binary mode and closed before it is hashed, so exactly the three
        // bytes are on disk and the digest equals that of the text "abc".
        std::FILE* f = std::fopen(dir.File("f.txt").c_str(), "wb");
        std::fputs("abc", f);
        std::fclose(f);
    }
    EXPECT_EQ(Util::md5file(dir.File("f.txt")), "900150983cd24fb0d6963f7d28e17f72");
    {
        LogCapture log;
        EXPECT_EQ(Util::md5file(dir.File("missing")), std::nullopt);
        EXPECT_TRUE(log.Contains("md5file() fail, error:"));
    }

    // Only the part after the last underscore counts. Without an underscore the whole text comes
    // back, and a text ending in one gives an empty id.
    EXPECT_EQ(Util::Uid("panel_item_42"), "42");
    EXPECT_EQ(Util::Uid("plain"), "plain");
    EXPECT_EQ(Util::Uid("trailing_"), "");

    // The script feeds one raw draw to each call, 7 to the whole-number form and 5000 to the float
    // form, so the order of the two calls matters. The remainder by 5 lies between 0 and 4, so the
    // upper bound 15 is never drawn.
    plat::Random::Shared().UseScript({7, 5000});
    EXPECT_EQ(Util::Random(10, 15), 12);             // 10 + 7 mod 5
    EXPECT_FLOAT_EQ(Util::Random(0.0f, 2.0f), 1.0f); // 0 + 5000 / 10000 * 2
    plat::Random::ResetShared();

    // The quarter second has an exact binary form, so the milliseconds can be compared for
    // equality: 1767225600.25 * 1000 = 1767225600250.
    plat::Clock::SetSource(std::make_shared<plat::VirtualTimeSource>(1767225600.25));
    EXPECT_EQ(Util::GetTime(), 1767225600250LL);
    plat::Clock::Reset();
}

// Numbers round to the nearest whole number (halves to even) and clamp to the type; texts take decimal digits with
// blanks around and a sign, and anything else is refused; floats keep two decimals.
TEST(UtilHelpers, ConversionsToWholeNumbersAndTwoDecimals) {
    struct Case {
        double value;
        int32_t asInt;
        int64_t asLong;
        float asFloat;
    };
    // 2.5 goes to 2 and 3.5 to 4, because a half moves to the even neighbour. 1e12 is too large
    // for 32 bits and stops at INT32_MAX, but fits in 64 bits unchanged. 1.006 keeps two decimals
    // as 1.01.
    const Case cases[] = {
        {2.5, 2, 2, 2.5f},
        {3.5, 4, 4, 3.5f},
        {-2.5, -2, -2, -2.5f},
        {1.006, 1, 1, 1.01f},
        {1e12, INT32_MAX, 1000000000000LL, 1e12f},
        {-1e30, INT32_MIN, INT64_MIN, -1e30f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::Int(c.value), c.asInt) << c.value;
        EXPECT_EQ(Util::Long(c.value), c.asLong) << c.value;
        EXPECT_FLOAT_EQ(Util::Float(c.value), c.asFloat) << c.value;
    }
    // A number out of range is clamped, but a text out of range is refused: 2147483648 is one more
    // than INT32_MAX and gives no whole number, though it still reads as a float. 1.239 is refused
    // as a whole number too, not rounded, and becomes 1.24 as a float.
    const struct {
        const char* text;
        std::optional<int32_t> asInt;
        std::optional<float> asFloat;
    } texts[] = {
        {" 42 ", 42, 42.0f},
        {"+7", 7, 7.0f},
        {"-13", -13, -13.0f},
        {"4x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"1.239", std::nullopt, 1.24f},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(Util::Int(t.text), t.asInt) << t.text;
        EXPECT_EQ(Util::Float(t.text), t.asFloat) << t.text;
    }
    EXPECT_EQ(Util::Long("9000000000"), 9000000000LL);
}

// Objects by name path below an object or beside it; one component of a kind replaces all; children go last
// first; a file's text; the network answers.
TEST(UtilHelpers, SceneObjectsFilesAndNetwork) {
    plat::Engine engine(plat::EngineOptions::Headless());
    auto* root = plat::CreateUIObject("root");
    // The tree is root with the children a and c, and b below a. Paths start below the object they
    // are given, so b is "a/b" seen from root.
    auto* a = plat::CreateUIObject("a", root->transform());
    auto* b = plat::CreateUIObject("b", a->transform());
    auto* c = plat::CreateUIObject("c", root->transform());
    b->AddComponent<plat::Canvas>();
    EXPECT_EQ(Util::Child(root, "a/b"), b);
    EXPECT_EQ(Util::Child(root, "a/x"), nullptr);
    EXPECT_EQ(Util::Child(nullptr, "a"), nullptr);
    EXPECT_EQ(Util::Peer(a, "c"), c);
    EXPECT_EQ(Util::Peer(root, "a"), nullptr) << "a root has no peers";
    EXPECT_EQ(Util::Get<plat::Canvas>(root, "a/b"), b->GetComponent<plat::Canvas>());
    EXPECT_EQ(Util::Get<plat::Canvas>(root, "c"), nullptr);

    // Two canvases are put on c first, so the check shows that Add removes every earlier one and
    // not just the first. They must be gone at once, as no tick runs in between.
    c->AddComponent<plat::Canvas>();
    c->AddComponent<plat::Canvas>();
    plat::Canvas* fresh = Util::Add<plat::Canvas>(c);
    EXPECT_EQ(c->GetComponents<plat::Canvas>(), std::vector<plat::Canvas*>{fresh});

    // These references turn false once their objects are destroyed. The raw pointers a, b and c
    // must not be used after the children are cleared.
    plat::Ref<plat::GameObject> keptA(a), keptC(c);
    Util::ClearChild(root);
    // The result is checked after a tick, which gives removals put off to the end of the frame the
    // time to happen.
    engine.Tick();
    EXPECT_FALSE(keptA);
    EXPECT_FALSE(keptC);
    EXPECT_EQ(root->transform()->childCount(), 0);

    testing_support::TempDir dir;
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("t.txt"), "line one\nline two"));
    EXPECT_EQ(Util::GetFileText(dir.File("t.txt")), "line one\nline two");
    LogCapture log;
    EXPECT_EQ(Util::GetFileText(dir.File("none.txt")), std::nullopt);
    EXPECT_TRUE(log.Contains("GetFileText"));

    EXPECT_TRUE(Util::NetAvailable());
    EXPECT_TRUE(Util::IsWifi());
    // With no network at all, the Wi-Fi answer has to turn false as well.
    plat::Reachability::SetNetworkAvailable(false);
    EXPECT_FALSE(Util::NetAvailable());
    EXPECT_FALSE(Util::IsWifi());
    plat::Reachability::Reset();

    // The path is set without a slash at the end. DataPath adds it, so callers can append a file
    // name directly, and the relative form puts the file scheme in front.
    plat::Paths::SetPersistentDataPath("/data/game");
    EXPECT_EQ(Util::DataPath(), "/data/game/");
    EXPECT_EQ(Util::GetRelativePath(), "file:///data/game/");
    plat::Paths::Reset();
}

// The constants of a holder of constants, of exactly one type, in declaration order.
struct Holder {
    static constexpr const char* first = "a";
    static constexpr int number = 3;
    static constexpr const char* second = "b";
    // The list is kept by hand: a constant left out of this tuple is not found, and the tuple's
    // order is the order of the results. Pointers to the members keep each constant's type, which
    // the lookup selects by.
    static constexpr auto PublicConstants() { return std::make_tuple(&first, &number, &second); }
};
// Its PublicConstants hides the one in Holder, so it has to join the base's entries itself. They
// go first, which puts "a" and "b" before "c".
struct Derived : Holder {
    static constexpr const char* third = "c";
    static constexpr auto PublicConstants() {
        return std::tuple_cat(Holder::PublicConstants(), std::make_tuple(&third));
    }
};

TEST(PackedText, PublicConstantsOfOneTypeAreListedInOrder) {
    using Texts = std::vector<const char*>;
    EXPECT_EQ((game::TWCategory::GetAllPublicConstantValues<const char*, Holder>()), (Texts{"a", "b"}));
    EXPECT_EQ((game::TWCategory::GetAllPublicConstantValues<int, Holder>()), std::vector<int>{3});
    EXPECT_EQ((game::TWCategory::GetAllPublicConstantValues<const char*, Derived>()), (Texts{"a", "b", "c"}));
    const auto names = game::TWCategory::GetAllPublicConstantValues<const char*, game::GameTrackNameDef>();
    // Asserted before the entries are read, since the checks below go up to index 5.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_STREQ(names[0], "app_open_suc");
    EXPECT_STREQ(names[2], "h5ad_open");
    EXPECT_STREQ(names[5], "paypal_accountfill");
}

// The packed text form round-trips any text, and refuses what is not one.
TEST(PackedText, CompressRoundTripsAndBadInputIsReported) {
    // The empty text has to pack and unpack too, and the last one holds characters of several
    // bytes, which must come back byte for byte.
    for (const std::string& text : {std::string(""), std::string("plain"), std::string("{\"k\":\"日本語 😀\"}")}) {
        const auto packed = game::TWCategory::Compress(text);
        ASSERT_TRUE(packed.has_value()) << text;
        EXPECT_EQ(game::TWCategory::Decompress(*packed), text);
    }
    LogCapture log;
    // The two bad inputs fail at different stages, this one at the Base64 step and the next at
    // unpacking. Both give an empty optional and one log line each.
    EXPECT_EQ(game::TWCategory::Decompress("not base64 !"), std::nullopt);
    EXPECT_EQ(game::TWCategory::Decompress("aGVsbG8="), std::nullopt) << "Base64 but not GZip";
    EXPECT_EQ(log.Count("TWCategory Decompress"), 2);
}

// JSON helpers: key checks with the missing keys listed, values as text, arrays from text.
TEST(JsonHelpers, KeysValuesAndLists) {
    const auto data = nlohmann::json::parse(R"({"a": 1, "b": "text", "c": null, "d": [1, 2]})");
    std::string missing;
    EXPECT_TRUE(game::JsonUtil::IsDataContainKeys(data, {"a", "b"}, missing));
    EXPECT_EQ(missing, "");
    // All absent keys are collected, joined by a comma and a blank, and the search does not stop
    // at the first. After a full match the text is empty.
    EXPECT_FALSE(game::JsonUtil::IsDataContainKeys(data, {"a", "x", "y"}, missing));
    EXPECT_EQ(missing, "x, y");
    // An array has no keys, so the answer is false and no exception is thrown.
    EXPECT_FALSE(game::JsonUtil::IsDataContainKeys(nlohmann::json::array(), {"a"}, missing));

    EXPECT_EQ(game::JsonUtil::TryGetValue(data, "a"), "1");
    EXPECT_EQ(game::JsonUtil::TryGetValue(data, "b"), "text");
    // A key whose value is null is treated like an absent one and gives the default. Text comes
    // back without quotes, and a nested array as compact JSON.
    EXPECT_EQ(game::JsonUtil::TryGetValue(data, "c", "def"), "def");
    EXPECT_EQ(game::JsonUtil::TryGetValue(data, "d"), "[1,2]");
    EXPECT_EQ(game::JsonUtil::TryGetValue(data, "zz", "def"), "def");

    // y is absent and z is text, not a number, so both become 0. Only x is taken over.
    const plat::Vector3 v = game::JsonUtil::ConvertJsonToVector3(nlohmann::json::parse(R"({"x": 1.5, "z": "3"})"));
    EXPECT_EQ(v, plat::Vector3(1.5f, 0.0f, 0.0f));
    {
        // This culture writes a decimal comma, which would break the JSON text. The output must
        // keep the point, and whole values drop their decimals, so -2.0 is written as -2.
        CultureScope scope("pt-BR", "pt_BR.UTF-8");
        EXPECT_EQ(game::JsonUtil::ConvertVector3ToJsonStr({1.5f, -2.0f, 0.0f}), "{'x':1.5,'y':-2,'z':0}");
        EXPECT_EQ(game::JsonUtil::ConvertVector2ToJsonStr({0.25f, 3.0f}), "{'x':0.25,'y':3}");
    }

    EXPECT_EQ(game::JsonUtil::ConvertJsonToList("[1, \"two\", {}]").size(), 3u);
    EXPECT_TRUE(game::JsonUtil::ConvertJsonToList("").empty());
    LogCapture log;
    // Text that is cut off and valid JSON that is not an array both give an empty list and one log
    // line each, so a caller can loop over the result without a check.
    EXPECT_TRUE(game::JsonUtil::ConvertJsonToList("[1,").empty());
    EXPECT_TRUE(game::JsonUtil::ConvertJsonToList("{\"a\":1}").empty());
    EXPECT_EQ(log.Count("ConvertJsonToList"), 2);
}

} // namespace
