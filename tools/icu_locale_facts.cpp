// Prints, for each language code read from standard input (one a line, "pt" or "pt-BR"), one tab-separated line:
// the code, the likely script of the language, and the cardinal plural rules of CLDR as ICU holds them.
// Built and run by tools/gen_language_table.py; not part of the game.

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <iostream>
#include <memory>
#include <string>

int main() {
    std::string code;
    while (std::getline(std::cin, code)) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(code, status);
        if (U_FAILURE(status)) {
            std::cout << code << "\t\t\n";
            continue;
        }
        icu::Locale likely(locale);
        likely.addLikelySubtags(status);
        std::string script = U_SUCCESS(status) ? likely.getScript() : "";
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
        std::string text;
        if (U_SUCCESS(status) && rules) rules->getRules().toUTF8String(text);
        std::cout << code << "\t" << script << "\t" << text << "\n";
    }
    return 0;
}
