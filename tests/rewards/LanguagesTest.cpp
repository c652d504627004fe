#include "RewardsTestSupport.h"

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
    EXPECT_GT(table.size(), 250u);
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
        // A region: "xx-YY", no alternative code, and the language itself stands in the table under its name.
        ASSERT_EQ(def.Code.size(), 5u) << name;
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

TEST_F(LanguagesTest, TheDeviceLanguageComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> lcAll;
        std::optional<std::string> lang;
        bool regional;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "pt_BR.UTF-8", true, "Portuguese (Brazil)"}, // underscore read as the region separator
        {std::nullopt, "pt_BR.UTF-8", false, "Portuguese (Brazil)"}, // the built-in table knows the region
        {std::nullopt, "pt_AO.UTF-8", false, "Portuguese"},          // ... and drops one it lacks
        {"en_US.UTF-8", "pt_BR.UTF-8", true, "English (United States)"}, // LC_ALL wins
        {std::nullopt, "C.UTF-8", false, "English"},                     // no locale: the system language
        {std::nullopt, "id_ID.UTF-8@latin", false, "Indonesian"},
        {std::nullopt, std::nullopt, false, "English"},
    };
    for (const auto& c : cases) {
        Languages::Reset();
        if (c.regional) UseRegionalTable();
        testing_support::ScopedEnv all("LC_ALL", c.lcAll);
        testing_support::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Languages::GetCurrentDeviceLanguage(true), c.expected) << c.lang.value_or("-");
    }
    // Cached until forced.
    testing_support::ScopedEnv lang("LANG", "pt_AO.UTF-8");
    Languages::Reset();
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(false), "Portuguese");
    testing_support::ScopedEnv other("LANG", "id_ID.UTF-8");
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(false), "Portuguese");
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(true), "Indonesian");
}
