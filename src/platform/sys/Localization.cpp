/*
 * Works out the user's language from the environment and translates terms through tables held in
 * memory. One process-wide state, guarded by a mutex, holds the chosen language and a term table
 * per language. While no language is chosen, the environment is read anew on each query. Translate
 * builds on CurrentLanguageCode, which in turn falls back to DeviceLanguageCode.
 */
#include "platform/sys/Localization.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace plat {

namespace {

struct State {
    std::mutex lock;
    std::optional<std::string> language;
    // The transparent comparators let Translate search with a string_view, without building a
    // string for each look-up.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;
};

State& GetState() {
    static State state;
    return state;
}

// The language code of a POSIX locale name ("pt_BR.UTF-8", "zh_TW", "id_ID@latin"), or "" when there is none.
std::string CodeFromLocale(std::string_view locale) {
    // Drops the encoding and modifier, then splits at the first separator: "pt_BR.UTF-8" becomes
    // "pt_BR", then "pt" and "BR".
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t sep = locale.find_first_of("_-");
    std::string language(locale.substr(0, sep));
    std::string region(sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1));
    // The length test rejects "C" and "POSIX", for which DeviceLanguageCode then answers "en".
    if (language.size() < 2 || language.size() > 3) return "";
    for (char& c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only these languages have texts that differ by region.
    if (language == "pt" && region == "BR") return "pt-BR";
    if (language == "zh") {
        if (region == "TW" || region == "HK" || region == "MO") return "zh-TW";
        if (region == "CN" || region == "SG") return "zh-CN";
    }
    return language;
}

} // namespace

std::string Localization::DeviceLanguageCode() {
    // The messages category decides: LC_ALL over LC_MESSAGES over LANG, as for the C library.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        // The first variable that is set and not empty decides alone: LC_ALL=C gives "en" even
        // when LANG is de_DE.
        const std::string code = CodeFromLocale(value);
        return code.empty() ? "en" : code; // "C", "POSIX" and unreadable names
    }
    return "en";
}

std::string Localization::SystemLanguageName() {
    static const std::pair<const char*, const char*> kNames[] = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sk", "Slovak"},  {"sl", "Slovenian"},
        {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"}, {"hi", "Hindi"},
    };
    const std::string code = DeviceLanguageCode();
    if (code == "zh-CN") return "ChineseSimplified";
    if (code == "zh-TW") return "ChineseTraditional";
    // "pt-BR" is looked up as "pt"; a bare "zh", from a locale with none of the listed regions,
    // gives "Chinese".
    const std::string language = code.substr(0, code.find('-'));
    for (const auto& [c, name] : kNames)
        if (language == c) return name;
    return "Unknown";
}

std::string Localization::CurrentLanguageCode() {
    {
        // The guard ends with this block, so the environment is read without the lock.
        auto& state = GetState();
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.language) return *state.language;
    }
    return DeviceLanguageCode();
}

void Localization::SetLanguage(std::string code) {
    auto& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.language = std::move(code);
}

void Localization::AddTerms(const std::string& languageCode, std::map<std::string, std::string> terms) {
    auto& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& table = state.terms[languageCode];
    // Merges into the table: a term already there takes the new translation, and the others stay.
    for (auto& [term, translation] : terms) table.insert_or_assign(term, std::move(translation));
}

std::string Localization::Translate(std::string_view term) {
    // Must come before the guard below: CurrentLanguageCode takes the same non-recursive mutex, so
    // calling it with the lock held would deadlock. `code` must also outlive the loop, whose
    // candidates are views into it.
    const std::string code = CurrentLanguageCode();
    auto& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    // The exact language first ("pt-BR"), then the language alone ("pt"), then the term itself.
    for (const std::string_view candidate :
         {std::string_view(code), std::string_view(code).substr(0, code.find('-'))}) {
        // A code without a region makes both candidates equal, so a miss is just looked up twice.
        const auto table = state.terms.find(candidate);
        if (table == state.terms.end()) continue;
        const auto it = table->second.find(term);
        // Copied out while the lock is held, so a later AddTerms or Reset cannot touch the
        // caller's text.
        if (it != table->second.end()) return it->second;
    }
    return std::string(term);
}

void Localization::Reset() {
    auto& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.language.reset();
    state.terms.clear();
}

} // namespace plat
