#pragma once
// WebPage: what the web view reads of a page's text and of its addresses: the HTML refresh (a timed
// navigation) and percent-encoding. Page texts are outside input: the reading never throws and bounds itself.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct PageRefresh {
    double seconds = 0.0;
    std::string url;
};

// The first `<meta http-equiv="refresh" content="N;url=...">` of `html` that names a URL, or nothing.
std::optional<PageRefresh> FindRefresh(std::string_view html);

// Percent-encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~).
std::string PercentEncode(std::string_view text);
// Decodes %XX sequences; a malformed sequence is kept as it stands.
std::string PercentDecode(std::string_view text);

} // namespace plat
