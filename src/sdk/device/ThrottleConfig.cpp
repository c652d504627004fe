/*
 * Turns throttle texts into ThrottleConfig records and supplies the text helpers that the rules
 * use. ReadThrottleConfigList parses the text and gives each entry of "configs" to FromJson, which
 * checks kinds and hands the '#'-joined members to the same setters that code can call directly.
 * Refusal is all or nothing: one bad member refuses its record, and one bad record refuses the
 * list, with the reason passed up through `error`.
 */
#include "sdk/device/ThrottleConfig.h"

#include "sdk/backend/StringCategory.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Tarnwick {

namespace {

// Reads the first two pieces and ignores further ones: "30#50#7" gives 30 and 50. "30", "30#" and
// "30#5x" give nullopt.
std::optional<std::pair<int, int>> ReadPair(std::string_view text) {
    const auto pieces = SplitPieces(text, '#');
    if (pieces.size() < 2) return std::nullopt;
    int values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string& p = pieces[static_cast<size_t>(i)];
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), values[i]);
        if (p.empty() || ec != std::errc() || end != p.data() + p.size()) return std::nullopt;
    }
    return std::make_pair(values[0], values[1]);
}

// Writes `out` only on success. A value such as 5.0 is refused, because JSON holds it as a
// floating number.
bool ReadInt(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

std::vector<std::string> SplitPieces(std::string_view text, char separator) {
    // Starts with one piece, so the result is never empty: "" gives one empty piece, and "a##b"
    // gives "a", "" and "b".
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool ContainsNonEmptyIgnoreCase(std::string_view source, std::string_view value) {
    return !value.empty() && StringCategory::ContainsIgnoreCase(source, value);
}

// Keeps text and list in step: nullopt clears both. An empty text is not the same as none, since
// it yields a list holding one empty name.
void ThrottleConfig::SetNetworkNameStr(std::optional<std::string> text) {
    m_networkNameStr = std::move(text);
    if (m_networkNameStr)
        networkNames = SplitPieces(*m_networkNameStr, '#');
    else
        networkNames.reset();
}

// Both numbers are read before either is stored, so a refused text cannot leave half a rule.
// "30#50" sets the minimum count to 30 and the maximum rate to 50.
bool ThrottleConfig::SetIllegalClickRate(std::string_view text) {
    auto pair = ReadPair(text);
    if (!pair) return false;
    illegalClickRate_MinCount = pair->first;
    illegalClickRate_MaxRate = pair->second;
    return true;
}

// Works like SetIllegalClickRate: "3#5" sets MinShowCount to 3 and MaxClickCount to 5.
bool ThrottleConfig::SetIllegalMultiClick(std::string_view text) {
    auto pair = ReadPair(text);
    if (!pair) return false;
    illegalMultiClick_MinShowCount = pair->first;
    illegalMultiClick_MaxClickCount = pair->second;
    return true;
}

std::optional<ThrottleConfig> ThrottleConfig::FromJson(const Json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ThrottleConfig> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not a JSON object");
    ThrottleConfig c;
    // Each pointer pairs with the name at the same index in the array below. Add, remove or
    // reorder entries in both together, because the loops take their bound from the pointer array
    // alone. The integer arrays follow the same rule.
    std::string* texts[] = {&c.openID, &c.appkey, &c.videoID, &c.insID, &c.banID, &c.adSceneStr, &c.invalidChannelStr};
    const char* textNames[] = {"openID", "appkey", "videoID", "insID", "banID", "adSceneStr", "invalidChannelStr"};
    int* ints[] = {&c.illegalClickRate_MinCount, &c.illegalClickRate_MaxRate, &c.illegalMultiClick_MinShowCount,
                   &c.illegalMultiClick_MaxClickCount, &c.maxDisplay, &c.showLoading};
    const char* intNames[] = {"illegalClickRate_MinCount", "illegalClickRate_MaxRate", "illegalMultiClick_MinShowCount",
                              "illegalMultiClick_MaxClickCount", "maxDisplay", "showLoading"};
    for (const auto& [key, v] : j.items()) {
        // Skips null before any kind check, so a null member cannot refuse the record. This covers
        // members only: a null inside "networkNames" is still refused.
        if (v.is_null()) continue;
        bool known = false;
        for (size_t i = 0; i < std::size(texts); ++i) {
            if (key != textNames[i]) continue;
            if (!v.is_string()) return fail(key + ": not a text");
            *texts[i] = v.get<std::string>();
            known = true;
        }
        for (size_t i = 0; i < std::size(ints); ++i) {
            if (key != intNames[i]) continue;
            if (!ReadInt(v, *ints[i])) return fail(key + ": not a 32-bit integer");
            known = true;
        }
        // Names found in neither table go on to the special cases below; a name that matches none
        // of those is passed over without an error.
        if (known) continue;
        if (key == "floor") {
            // Integers are accepted here too, so a floor of 2 reads as 2.0.
            if (!v.is_number() || !std::isfinite(v.get<double>())) return fail("floor: not a number");
            c.floor = v.get<double>();
        } else if (key == "isDefault") {
            if (!v.is_boolean()) return fail("isDefault: not a flag");
            c.isDefault = v.get<bool>();
        } else if (key == "networkNames") {
            if (!v.is_array()) return fail("networkNames: not a list");
            std::vector<std::string> names;
            for (const auto& n : v) {
                if (!n.is_string()) return fail("networkNames: an entry is not a text");
                names.push_back(n.get<std::string>());
            }
            // Replaces the list only and leaves the text behind networkNameStr() unchanged. If a
            // record has both members, the one handled last decides the list.
            c.networkNames = std::move(names);
        } else if (key == "networkNameStr") {
            if (!v.is_string()) return fail("networkNameStr: not a text");
            c.SetNetworkNameStr(v.get<std::string>());
        } else if (key == "illegalClickRate") {
            if (!v.is_string() || !c.SetIllegalClickRate(v.get<std::string>()))
                return fail("illegalClickRate: not two integers joined by '#'");
        } else if (key == "illegalMultiClick") {
            if (!v.is_string() || !c.SetIllegalMultiClick(v.get<std::string>()))
                return fail("illegalMultiClick: not two integers joined by '#'");
        }
    }
    return c;
}

std::optional<std::vector<ThrottleConfig>> ReadThrottleConfigList(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ThrottleConfig>> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Text that fails the depth test is not parsed at all. Parsing runs with exceptions off, so
    // malformed text also comes back as discarded and both end in the same refusal.
    const Json j = WithinJsonDepth(text) ? Json::parse(text.begin(), text.end(), nullptr, false)
                                         : Json(Json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto it = j.find("configs");
    if (it == j.end() || !it->is_array()) return fail("no \"configs\" list");
    std::vector<ThrottleConfig> out;
    for (size_t i = 0; i < it->size(); ++i) {
        std::string why;
        auto c = ThrottleConfig::FromJson((*it)[i], &why);
        // Puts the entry's index before its reason, for example "configs[1]: floor: not a number".
        // Entries already read are dropped with the list.
        if (!c) return fail("configs[" + std::to_string(i) + "]: " + why);
        out.push_back(std::move(*c));
    }
    // An empty "configs" list succeeds with an empty vector, which callers can tell apart from
    // nullopt.
    return out;
}

} // namespace Tarnwick
