/*
 * Finds the device's language name and translates between language names and codes by scanning one
 * ordered table. Detection asks the Java bridge for a locale, looks that up as a code, and falls
 * back to the platform's system language; the result is cached in the shared state. Look-ups take
 * the first match, so the table's order decides between several candidates. Replacing the table
 * does not clear the cached name; only a reset or a forced detection renews it.
 */
#include "rewards/Languages.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/JavaBridge.h"


namespace Oriel {

namespace {

constexpr char kRegionSeparator = '-';
constexpr std::string_view kFilterSeparators = " ,;/()-_";

// An engaged testTable, even an empty one, takes the place of the built-in table. An empty
// deviceLanguage means nothing is cached, so the next request detects again.
struct State {
    std::optional<std::vector<LanguageEntry>> testTable;
    std::string deviceLanguage;
};

State& GetState() {
    static State state;
    return state;
}

// Lower-cases ASCII and the Latin-1 capitals (the letters the table's names use), leaving other text as it is.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // In UTF-8 the capitals U+00C0 to U+00DE are C3 80 to C3 9E, with their small letters
            // 0x20 higher: C3 89 (É) becomes C3 A9 (é). C3 97 is the multiplication sign and has
            // no small form.
            const auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
            ++i;
        }
    }
    return out;
}

// The phone's locale text through the Java bridge ("pt_BR"); empty off Android (no such class), or when a call
// fails or answers no text: detection then goes on with the system language.
std::string AndroidLocale() {
    auto& bridge = plat::JavaBridge::Shared();
    const std::string locale(plat::AndroidNames::kLocale);
    if (!bridge.HasClass(locale)) return {};
    const plat::JavaResult object = bridge.CallStatic(locale, std::string(plat::AndroidNames::kLocaleDefault));
    if (!object.ok) return {};
    const plat::JavaResult text = bridge.Call(object.value, std::string(plat::AndroidNames::kLocaleText));
    // Released before the text is examined, so the object is let go when the second call failed
    // too.
    bridge.Release(object.value);
    return text.ok && text.value.is_string() ? text.value.get<std::string>() : std::string();
}

// The two system-language values whose names are not language names: named as the table names their regions.
std::string RenameSystemLanguage(std::string name) {
    // Same "Name (Region)" form that GetLanguageName gives during detection, so both paths produce
    // names of one style.
    if (name == "ChineseSimplified") return "Chinese (China)";
    if (name == "ChineseTraditional") return "Chinese (Taiwan)";
    return name;
}

} // namespace

const std::vector<LanguageEntry>& Languages::Table() {
    const auto& state = GetState();
    return state.testTable ? *state.testTable : BuiltInLanguageTable();
}

void Languages::SetTableForTests(std::vector<LanguageEntry> table) {
    GetState().testTable = std::move(table);
}

void Languages::Reset() {
    GetState().testTable.reset();
    GetState().deviceLanguage.clear();
}

std::string Languages::GetCurrentDeviceLanguage(bool force) {
    auto& state = GetState();
    if (force || state.deviceLanguage.empty()) state.deviceLanguage = DetectDeviceLanguage();
    return state.deviceLanguage;
}

std::string Languages::DetectDeviceLanguage() {
    std::string locale = AndroidLocale();
    plat::Log::Info("Languages: device locale " + locale);
    if (!locale.empty()) {
        // Table codes separate the region with '-', so "pt_BR" must become "pt-BR" before the
        // look-up.
        for (char& c : locale) {
            if (c == '_') c = kRegionSeparator;
        }
        if (auto name = GetLanguageName(locale, true, true); name && !name->empty()) return *name;
    }
    return RenameSystemLanguage(plat::Localization::SystemLanguageName());
}

std::optional<std::string> Languages::GetLanguageName(std::string_view code, bool useParenthesesForRegion,
                                                      bool allowDiscardRegion) {
    for (const auto& [name, def] : Table()) {
        if (def.Code != code) continue;
        const size_t slash = name.find('/');
        // With the flag set, "Portuguese/Brazil" becomes "Portuguese (Brazil)"; a name without a
        // slash comes back as it is.
        if (useParenthesesForRegion && slash != std::string::npos && slash > 0) {
            return name.substr(0, slash) + " (" + name.substr(slash + 1) + ")";
        }
        return name;
    }
    if (!allowDiscardRegion) return std::nullopt;
    const size_t sep = code.find(kRegionSeparator);
    if (sep == std::string_view::npos || sep == 0) return std::nullopt;
    // Passing false stops the recursion after one step. For an unlisted "pt-XX" the second look-up
    // is for "pt", and if that is unlisted too the answer is nullopt.
    return GetLanguageName(code.substr(0, sep), useParenthesesForRegion, false);
}

bool Languages::MatchesFilter(std::string_view name, const std::vector<std::string>& parts) {
    std::string s = Lower(name);
    for (const auto& part : parts) {
        if (part.empty()) continue;
        const size_t at = s.find(part);
        if (at == std::string::npos) return false;
        // Erasing the match makes a repeated part need a second occurrence. Parts match as
        // substrings, so "port" is found in "portuguese".
        s.erase(at, part.size());
    }
    return true;
}

std::string Languages::GetLanguageCode(std::string_view filter, bool showWarnings) {
    if (filter.empty()) return {};
    const std::string lowered = Lower(filter);
    std::vector<std::string> parts;
    size_t start = 0;
    // Neighbouring or trailing separators yield empty parts, which MatchesFilter skips.
    // "Portuguese (Brazil)" splits into "portuguese", "", "brazil" and "", and so matches
    // "Portuguese/Brazil".
    while (start <= lowered.size()) {
        const size_t end = lowered.find_first_of(kFilterSeparators, start);
        parts.push_back(lowered.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const auto& [name, def] : Table()) {
        if (MatchesFilter(name, parts)) return def.Code;
    }
    if (showWarnings) plat::Log::Warning("Languages: no language code matches \"" + std::string(filter) + "\"");
    return {};
}

} // namespace Oriel
