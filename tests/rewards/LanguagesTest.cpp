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

TEST_F(LanguagesTest, TheBuiltInTableHoldsTheIsoLanguages) {
    const auto& table = Languages::Table();
    EXPECT_GT(table.size(), 150u);
    EXPECT_EQ(Languages::GetLanguageName("pt", false, false), "Portuguese");
    EXPECT_EQ(Languages::GetLanguageName("pt-BR", true, true), "Portuguese");
    EXPECT_EQ(Languages::GetLanguageName("pt-BR", true, false), std::nullopt);
    EXPECT_EQ(Languages::GetLanguageCode("Indonesian", false), "id");
    EXPECT_EQ(Languages::GetLanguageCode("castilian", false), "es"); // the alternative names count too
    for (const auto& [name, def] : table) {
        EXPECT_EQ(def.Code.size(), 2u) << name;
        EXPECT_EQ(def.GoogleCode.size(), 3u) << name;
        EXPECT_EQ(Languages::GetLanguageCode(name, false).empty(), false) << name;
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
        {std::nullopt, "pt_BR.UTF-8", false, "Portuguese"},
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
    testing_support::ScopedEnv lang("LANG", "pt_BR.UTF-8");
    Languages::Reset();
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(false), "Portuguese");
    testing_support::ScopedEnv other("LANG", "id_ID.UTF-8");
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(false), "Portuguese");
    EXPECT_EQ(Languages::GetCurrentDeviceLanguage(true), "Indonesian");
}
