/*
 * Checks how Localization picks a language from the locale environment variables and how Translate
 * falls back when a term is missing. Terms and the chosen language are static state shared by the
 * whole process, so the fixture resets them after each test.
 */
#include "platform/sys/Localization.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using plat::Localization;
using testing_support::ScopedEnv;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so terms and a chosen language do not leak
    // into the next test.
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, DeviceLanguageComesFromTheMessageLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // A null stands for an unset variable. The encoding after the dot and the modifier after the @
    // are dropped, then the region is too, except for Brazil and Chinese; Hong Kong maps to zh-TW.
    // "C" and "POSIX" name no language and give English.
    const Case cases[] = {
        {nullptr, nullptr, "id_ID.UTF-8", "id"},
        {nullptr, nullptr, "pt_BR.UTF-8", "pt-BR"},
        {nullptr, nullptr, "pt_PT.UTF-8", "pt"}, // only Brazil keeps its region
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, nullptr, "zh_TW.Big5", "zh-TW"},
        {nullptr, nullptr, "zh_HK.UTF-8", "zh-TW"},
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, "de_DE@euro", "de"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, "pt_BR.UTF-8", "id_ID.UTF-8", "pt-BR"},    // LC_MESSAGES over LANG
        {"id_ID.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "id"}, // LC_ALL over both
        {"", "", "es_MX.UTF-8", "es"},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages ? std::optional<std::string>(c.lcMessages) : std::nullopt);
        ScopedEnv lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(Localization::DeviceLanguageCode(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(LocalizationTest, TranslatesWithFallbacksToTheTermItself) {
    // LC_ALL outranks LANG, so a value from the surrounding shell would otherwise decide the
    // language.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv lang("LANG", "pt_BR.UTF-8");
    Localization::AddTerms("pt-BR", {{"Withdraw", "Sacar"}});
    // "Withdraw" is given for both pt-BR and pt, so the lookup below shows that the exact language
    // wins over the later, broader one.
    Localization::AddTerms("pt", {{"Settings", "Configurações"}, {"Withdraw", "Retirar"}});
    Localization::AddTerms("id", {{"Withdraw", "Tarik"}});
    EXPECT_EQ(Localization::CurrentLanguageCode(), "pt-BR");
    EXPECT_EQ(Localization::Translate("Withdraw"), "Sacar");         // the exact language
    EXPECT_EQ(Localization::Translate("Settings"), "Configurações"); // the language without its region
    EXPECT_EQ(Localization::Translate("Level {0}"), "Level {0}");    // unknown: the term
    Localization::SetLanguage("id");
    EXPECT_EQ(Localization::Translate("Withdraw"), "Tarik");
    // The fallback stays within the current language: the pt term is not used for id, even though
    // the device language is still pt-BR.
    EXPECT_EQ(Localization::Translate("Settings"), "Settings");
    // Adding terms later adds to the language and replaces only what it names.
    Localization::AddTerms("id", {{"Settings", "Pengaturan"}});
    EXPECT_EQ(Localization::Translate("Withdraw"), "Tarik");
    EXPECT_EQ(Localization::Translate("Settings"), "Pengaturan");
    // Reset forgets both the chosen language and the terms: the code returns to the device's
    // pt-BR, but "Sacar" is gone.
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "pt-BR");
    EXPECT_EQ(Localization::Translate("Withdraw"), "Withdraw");
}

} // namespace
