/*
 * Scans page text for a timed redirect and converts percent-encoded text, without a full HTML
 * parser. FindRefresh walks the meta tags, reads their attributes through Attribute, and returns
 * the first one with a usable delay and address; tags that fail a test are passed over. The
 * functions share no state.
 */
#include "platform/vendor/WebPage.h"

#include <cctype>
#include <cstdlib>

namespace plat {

namespace {

// The cast matters: std::tolower is undefined for negative values, which bytes above 127 become
// where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Position of `needle` (lower case) in `hay` ignoring case, from `from`; npos when absent.
size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
    if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
    // Adding to `i` instead of subtracting from the size avoids unsigned wrap-around; a start past
    // the end finds nothing.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(hay[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// The value of attribute `name` inside one tag's text, quotes removed.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    // A hit counts only if '=' follows, with or without spaces; otherwise the search resumes
    // behind the name.
    while ((pos = FindNoCase(tag, name, pos)) != std::string_view::npos) {
        size_t i = pos + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
            if (i >= tag.size()) return std::nullopt;
            const char quote = tag[i];
            if (quote == '"' || quote == '\'') {
                // Looks for the same quote that opened the value, so "it's" in double quotes keeps
                // its apostrophe. A missing closing quote gives no value.
                const size_t end = tag.find(quote, i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(tag.substr(i + 1, end - i - 1));
            }
            size_t end = i;
            while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
            return std::string(tag.substr(i, end - i));
        }
        pos += name.size();
    }
    return std::nullopt;
}

} // namespace

std::optional<PageRefresh> FindRefresh(std::string_view html) {
    size_t pos = 0;
    while ((pos = FindNoCase(html, "<meta", pos)) != std::string_view::npos) {
        const size_t end = html.find('>', pos);
        const std::string_view tag = html.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Steps over "<meta" before any `continue`; otherwise a rejected tag would be found again
        // without end.
        pos += 5;
        const auto equiv = Attribute(tag, "http-equiv");
        // A match at 0 together with a length of 7 means the whole value is "refresh" in any case.
        if (!equiv || FindNoCase(*equiv, "refresh", 0) != 0 || equiv->size() != 7) continue;
        const auto content = Attribute(tag, "content");
        if (!content) continue;
        const size_t semi = content->find_first_of(";,");
        if (semi == std::string::npos) continue;
        // strtod needs a terminated string, hence the copy.
        const std::string number = content->substr(0, semi);
        char* stop = nullptr;
        const double seconds = std::strtod(number.c_str(), &stop);
        // Refuses text without a number, negatives, NaN (through the negated comparison) and
        // delays over a day.
        if (stop == number.c_str() || !(seconds >= 0.0) || seconds > 86400.0) continue;
        std::string_view rest(*content);
        rest.remove_prefix(semi + 1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
        // The "url=" part is optional: "5; URL = next.html" and "5;next.html" both give 5 seconds
        // and "next.html".
        if (FindNoCase(rest, "url", 0) == 0) {
            rest.remove_prefix(3);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
            if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
        }
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
        if (rest.empty()) continue;
        return PageRefresh{seconds, std::string(rest)};
    }
    return std::nullopt;
}

// Works byte by byte: a space becomes %20 and '/' becomes %2F, so it suits one component, not a
// whole address.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 even for bytes above 127.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// One pass only: "%2541" becomes "%41". "%2G" and a trailing "%4" stay as written, and '+' is not
// turned into a space.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16)));
            // Skips the two digits; the loop's own step skips the '%'.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace plat
