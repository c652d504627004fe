#pragma once
// Languages: turns the device's language into a language code for the value service (the login reports it, and
// the exchange row falls back to it when the country matches no row). A fixed table of language names and
// codes, generated from the system's ISO 639 data, with look-ups from code to name and from a free-text name to
// a code. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Oriel {

struct LanguageCodeDef {
    std::string Code;       // "pt", or with a region after '-': "pt-BR"
    std::string GoogleCode; // an alternative code (the ISO 639-2 three-letter code); empty when there is none
    bool HasJoinedWords = false;
    int PluralRule = 1;
};

// One table entry: the language name ("Portuguese", or "Portuguese/Brazil" for a region) and its codes.
using LanguageEntry = std::pair<std::string, LanguageCodeDef>;

class Languages {
public:
    // The device language name, detected anew when `force` is set or nothing is cached yet.
    static std::string GetCurrentDeviceLanguage(bool force);
    // The name of the first entry whose code is `code`; with `useParenthesesForRegion` "Name/Region" comes back as
    // "Name (Region)"; with `allowDiscardRegion` an unknown "xx-YY" falls back to "xx" (one level). nullopt when
    // nothing matches.
    static std::optional<std::string> GetLanguageName(std::string_view code, bool useParenthesesForRegion,
                                                      bool allowDiscardRegion);
    // The code of the first entry whose name holds every word of `filter` (case-insensitive, each word used up
    // once); the empty text when none does.
    static std::string GetLanguageCode(std::string_view filter, bool showWarnings);
    // Whether `name` holds every part (lower-case), each occurrence used up once.
    static bool MatchesFilter(std::string_view name, const std::vector<std::string>& parts);

    // The table in its fixed order.
    static const std::vector<LanguageEntry>& Table();
    // Replaces the table (tests); Reset restores the built-in one and clears the cached device language.
    static void SetTableForTests(std::vector<LanguageEntry> table);
    static void Reset();

private:
    static std::string DetectDeviceLanguage();
};

// The generated table (LanguageTable.cpp).
const std::vector<LanguageEntry>& BuiltInLanguageTable();

} // namespace Oriel
