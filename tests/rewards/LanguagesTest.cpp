#include "RewardsTestSupport.h"

#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/JavaBridge.h"

using namespace rewards_test;
using Oriel::Languages;

namespace {

class LanguagesTest : public RewardsTest {
protected:
    static void UseRegionalTable() {
        Languages::SetTableForTests({
            {"English", {"en", "eng"}},
            {"English/United States", {"en-US", "eng"}},
            {"Portuguese/Portugal", {"pt-PT", "por"}},
            {"Portuguese/Brazil", {"pt-BR", "por"}},
            {"Portuguese", {"pt", "por"}},
            {"Chinese/Simplified", {"zh-CN", "zho", true, 2}},
            {"Pidgin Pidgin", {"pp", ""}},
        });
    }
};

} // namespace

TEST_F(LanguagesTest, TheBuiltInTableHoldsTheIsoLanguagesAndTheirRegions) {
    const auto& table = Languages::Table();
    EXPECT_EQ(table.size(), 272u);
    // Indonesian as Java names it (an Android phone's locale text is "in_ID"), after the regions.
    EXPECT_EQ(table.back().first, "Indonesian/Indonesia");
    EXPECT_EQ(table.back().second.Code, "in-ID");
    EXPECT_EQ(table.back().second.GoogleCode, "id");
    EXPECT_EQ(Languages::GetLanguageName("pt", false, false), "Portuguese");
    EXPECT_EQ(Languages::GetLanguageCode("Indonesian", false), "id");
    EXPECT_EQ(Languages::GetLanguageCode("castilian", false), "es"); // the alternative names count too
    int joined = 0;
    for (const auto& [name, def] : table) {
        joined += def.HasJoinedWords;
        EXPECT_GE(def.PluralRule, 1) << name;
        EXPECT_LE(def.PluralRule, 16) << name;
        EXPECT_EQ(Languages::GetLanguageCode(name, false).empty(), false) << name;
        const size_t slash = name.find('/');
        if (slash == std::string::npos) {
            // A language: its two-letter code and its three-letter code as the alternative.
            EXPECT_EQ(def.Code.size(), 2u) << name;
            EXPECT_EQ(def.GoogleCode.size(), 3u) << name;
            continue;
        }
        ASSERT_EQ(def.Code.size(), 5u) << name;
        if (&def == &table.back().second) continue;
        // A region: "xx-YY", no alternative code, and the language itself stands in the table under its name.
        EXPECT_EQ(def.Code[2], '-') << name;
        EXPECT_TRUE(def.GoogleCode.empty()) << name;
        EXPECT_EQ(Languages::GetLanguageName(def.Code.substr(0, 2), false, false), name.substr(0, slash)) << name;
    }
    EXPECT_EQ(joined, 10);
}

TEST_F(LanguagesTest, TheBuiltInRegionsComeBackWithAndWithoutTheirParentheses) {
    struct Case {
        const char* code;
        bool parentheses;
        bool discard;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"pt-BR", true, false, "Portuguese (Brazil)"},
        {"pt-BR", false, false, "Portuguese/Brazil"},
        {"pt-PT", true, true, "Portuguese (Portugal)"},
        {"en-GB", true, false, "English (United Kingdom)"},
        {"zh-TW", true, false, "Chinese (Taiwan)"},
        {"de-CH", false, true, "German/Switzerland"},
        {"pt-AO", true, false, std::nullopt},   // a region the table lacks
        {"pt-AO", true, true, "Portuguese"},    // ... falls back to its language
        {"id-ID", true, true, "Indonesian"},    // a language listed without regions
        {"ja", true, false, "Japanese"},        // no region: unchanged
        {"xx-BR", true, true, std::nullopt},    // an unknown language stays unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(Languages::GetLanguageName(c.code, c.parentheses, c.discard), c.expected) << c.code;
}

TEST_F(LanguagesTest, PluralRulesAndJoinedWordsFollowTheLanguage) {
    struct Case {
        const char* code;
        bool joined;
        const char* sameRuleAs; // a code with the same plural rule, or null
        const char* otherRuleThan; // a code with another plural rule, or null
    };
    const Case cases[] = {
        {"en", false, "de", "ja"},     // one/other, the most common rule
        {"ja", true, "zh", "en"},      // one form only, words written without spaces
        {"th", true, "ko", "ru"},
        {"zh-TW", true, "zh", nullptr}, // a region keeps its language's rule and flag
        {"ru", false, "uk", "en"},     // one/few/many/other
        {"ar", false, "ar-EG", "ru"},  // zero/one/two/few/many/other
        {"pt-BR", false, nullptr, "ja"},
        {"ko", false, "ja", "en"},     // one form, but words are spaced
    };
    auto def = [](const char* code) -> const Oriel::LanguageCodeDef* {
        for (const auto& [name, d] : Languages::Table())
            if (d.Code == code) return &d;
        return nullptr;
    };
    ASSERT_NE(def("en"), nullptr);
    EXPECT_EQ(def("en")->PluralRule, 1);
    for (const auto& c : cases) {
        const auto* d = def(c.code);
        ASSERT_NE(d, nullptr) << c.code;
        EXPECT_EQ(d->HasJoinedWords, c.joined) << c.code;
        if (c.sameRuleAs) {
            ASSERT_NE(def(c.sameRuleAs), nullptr) << c.sameRuleAs;
            EXPECT_EQ(d->PluralRule, def(c.sameRuleAs)->PluralRule) << c.code << " ~ " << c.sameRuleAs;
        }
        if (c.otherRuleThan) {
            ASSERT_NE(def(c.otherRuleThan), nullptr) << c.otherRuleThan;
            EXPECT_NE(d->PluralRule, def(c.otherRuleThan)->PluralRule) << c.code << " !~ " << c.otherRuleThan;
        }
    }
}

TEST_F(LanguagesTest, CodesTurnIntoNamesWithTheRegionInParentheses) {
    UseRegionalTable();
    struct Case {
        const char* code;
        bool parentheses;
        bool discard;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"en-US", true, false, "English (United States)"},
        {"en-US", false, false, "English/United States"},
        {"en", true, false, "English"},   // no slash: unchanged
        {"en-GB", true, true, "English"}, // unknown region dropped
        {"en-GB", true, false, std::nullopt},
        {"pt-BR-x", true, true, "Portuguese"}, // cut at the first separator
        {"zz-US", true, true, std::nullopt},   // one level only: "zz" is unknown too
        {"-US", true, true, std::nullopt},     // a separator at the start is no region
        {"EN-US", true, true, std::nullopt},   // codes compare exactly
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Languages::GetLanguageName(c.code, c.parentheses, c.discard), c.expected) << c.code;
    }
}

TEST_F(LanguagesTest, FiltersUseEachWordOnceAndTheFirstEntryWins) {
    UseRegionalTable();
    struct Case {
        const char* filter;
        const char* expected;
    };
    const Case cases[] = {
        {"Portuguese", "pt-PT"}, // the first matching entry in table order
        {"Portuguese (Brazil)", "pt-BR"},
        {"BRAZIL portuguese", "pt-BR"},
        {"English (United States)", "en-US"},
        {"pidgin", "pp"},
        {"pidgin pidgin", "pp"},
        {"english english", ""}, // the name holds the word once
        {"", ""},
        {"Klingon", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Languages::GetLanguageCode(c.filter, false), c.expected) << c.filter;
    EXPECT_TRUE(Languages::MatchesFilter("Pidgin Pidgin", {"pidgin", "", "pidgin"}));
    EXPECT_FALSE(Languages::MatchesFilter("English", {"english", "english"}));

    Languages::GetLanguageCode("Klingon", true);
    EXPECT_TRUE(log.Contains("Klingon"));
}

// Off Android (no locale class on the bridge) the engine's system language names the device language; its two
// Chinese values are renamed as the table names their regions.
TEST_F(LanguagesTest, OffAndroidTheSystemLanguageNamesTheDevice) {
    struct Case {
        std::optional<std::string> lang;
        const char* expected;
        const char* code;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", "Portuguese", "pt"},
        {"zh_CN.UTF-8", "Chinese (China)", "zh-CN"},
        {"zh_TW.UTF-8", "Chinese (Taiwan)", "zh-TW"},
        {"id_ID.UTF-8@latin", "Indonesian", "id"},
        {"C.UTF-8", "English", "en"},
        {std::nullopt, "English", "en"},
        {"tlh_XX.UTF-8", "Unknown", ""},
    };
    plat::JavaBridge::ResetShared();
    for (const auto& c : cases) {
        Languages::Reset();
        testing_support::ScopedEnv all("LC_ALL", std::nullopt);
        testing_support::ScopedEnv lang("LANG", c.lang);
        const std::string name = Languages::GetCurrentDeviceLanguage(true);
        EXPECT_EQ(name, c.expected) << c.lang.value_or("-");
        EXPECT_EQ(Languages::GetLanguageCode(name, false), c.code) << c.lang.value_or("-");
    }
}

// On the Android stand-in the phone's locale text comes over the Java bridge; an unknown, empty or failed answer
// falls back to the system language.
TEST_F(LanguagesTest, OnAndroidThePhoneReportsItsLocaleThroughTheJavaBridge) {
    struct Case {
        std::optional<std::string> locale; // the phone's setting; none: the environment's, as Java writes it
        std::optional<std::string> lang;
        bool fails;
        bool regional;
        const char* expected;
    };
    const Case cases[] = {
        {"pt_BR", "en_US.UTF-8", false, false, "Portuguese (Brazil)"}, // underscore read as the region separator
        {"pt_AO", std::nullopt, false, false, "Portuguese"},            // a region the table lacks is dropped
        {"en_US", std::nullopt, false, true, "English (United States)"},
        {std::nullopt, "id_ID.UTF-8", false, false, "Indonesian (Indonesia)"}, // Java says "in_ID"
        {std::nullopt, "pt_PT.UTF-8", false, false, "Portuguese (Portugal)"},
        {"", "pt_BR.UTF-8", false, false, "Portuguese"},      // no text: the system language
        {"tlh_XX", "pt_BR.UTF-8", false, false, "Portuguese"}, // a code the table lacks
        {"pt_BR", "en_US.UTF-8", true, false, "English"},      // the Java call fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Languages::Reset();
        if (c.regional) UseRegionalTable();
        testing_support::ScopedEnv all("LC_ALL", std::nullopt);
        testing_support::ScopedEnv lang("LANG", c.lang);
        plat::JavaBridge::ResetShared();
        plat::AndroidSimSettings phone;
        phone.locale = c.locale;
        if (c.fails) phone.failingMethods = {"getDefault"};
        plat::InstallAndroidStandIns(phone);
        EXPECT_EQ(Languages::GetCurrentDeviceLanguage(true), c.expected);
        EXPECT_EQ(plat::JavaBridge::Shared().CallsOf("getDefault", "java.util.Locale").size(), 1u);
        // Cached until forced.
        EXPECT_EQ(Languages::GetCurrentDeviceLanguage(false), c.expected);
        EXPECT_EQ(plat::JavaBridge::Shared().CallsOf("getDefault", "java.util.Locale").size(), 1u);
    }
    EXPECT_EQ(Languages::GetLanguageCode("Indonesian (Indonesia)", false), "in-ID");
    plat::JavaBridge::ResetShared();
}
