#pragma once
// Localisation: term look-up in the current language, falling back to the term itself, and the device language.

#include <map>
#include <string>
#include <string_view>

namespace plat {

class Localization {
public:
    // The device language code from LC_ALL, LC_MESSAGES or LANG: the language ("id" for id_ID.UTF-8), with the
    // region for the languages whose texts differ by region ("pt-BR", "zh-CN", "zh-TW"); "en" when unset or "C".
    static std::string DeviceLanguageCode();
    // The engine's system-language value of the device language, by its name: "English", "Portuguese",
    // "ChineseSimplified" (zh-CN), "ChineseTraditional" (zh-TW), ...; "Unknown" for a language it has no value for.
    static std::string SystemLanguageName();
    // The current language code (the device language unless SetLanguage chose another).
    static std::string CurrentLanguageCode();
    static void SetLanguage(std::string code);
    // Adds or replaces the terms of one language (term -> translation).
    static void AddTerms(const std::string& languageCode, std::map<std::string, std::string> terms);
    // The translation of `term` in the current language, else the term itself.
    static std::string Translate(std::string_view term);
    static void Reset();
};

} // namespace plat
