#include "rewards/Languages.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"

#include <cstdlib>

namespace Oriel {

namespace {

constexpr char kRegionSeparator = '-';
constexpr std::string_view kFilterSeparators = " ,;/()-_";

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
            const auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 0x20);
            ++i;
        }
    }
    return out;
}

// The locale of the environment as a code: "pt_BR.UTF-8" -> "pt_BR"; empty for "C" and "POSIX".
std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string text(value);
        const size_t cut = text.find_first_of(".@");
        if (cut != std::string::npos) text.resize(cut);
        if (text == "C" || text == "POSIX") return {};
        return text;
    }
    return {};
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
    std::string locale = EnvironmentLocale();
    plat::Log::Info("Languages: device locale " + locale);
    if (!locale.empty()) {
        for (char& c : locale) {
            if (c == '_') c = kRegionSeparator;
        }
        if (auto name = GetLanguageName(locale, true, true); name && !name->empty()) return *name;
    }
    // The system language as the platform reports it, named as the table names it.
    if (auto name = GetLanguageName(plat::Localization::DeviceLanguageCode(), true, true); name) return *name;
    return "Unknown";
}

std::optional<std::string> Languages::GetLanguageName(std::string_view code, bool useParenthesesForRegion,
                                                      bool allowDiscardRegion) {
    for (const auto& [name, def] : Table()) {
        if (def.Code != code) continue;
        const size_t slash = name.find('/');
        if (useParenthesesForRegion && slash != std::string::npos && slash > 0) {
            return name.substr(0, slash) + " (" + name.substr(slash + 1) + ")";
        }
        return name;
    }
    if (!allowDiscardRegion) return std::nullopt;
    const size_t sep = code.find(kRegionSeparator);
    if (sep == std::string_view::npos || sep == 0) return std::nullopt;
    return GetLanguageName(code.substr(0, sep), useParenthesesForRegion, false);
}

bool Languages::MatchesFilter(std::string_view name, const std::vector<std::string>& parts) {
    std::string s = Lower(name);
    for (const auto& part : parts) {
        if (part.empty()) continue;
        const size_t at = s.find(part);
        if (at == std::string::npos) return false;
        s.erase(at, part.size());
    }
    return true;
}

std::string Languages::GetLanguageCode(std::string_view filter, bool showWarnings) {
    if (filter.empty()) return {};
    const std::string lowered = Lower(filter);
    std::vector<std::string> parts;
    size_t start = 0;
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
