/*
 * Looks up a value by key in a flat argument list and converts it to the type a module wants.
 * GetArg only locates the element; the ArgTo functions then test the variant's alternatives in
 * turn and answer nullopt for those they cannot convert. A caller has to check for a null pointer
 * before converting.
 */
#include "rewards/ModuleArgs.h"

#include "rewards/KEngineExtensions.h"

#include <charconv>
#include <cmath>

namespace Oriel {

// The result points into `args`, so it is valid only while that list lives and is not resized.
const ModuleArg* GetArg(std::string_view key, const ModuleArgs& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const auto* text = std::get_if<std::string>(&args[i]);
        if (text && *text == key) return i + 1 < args.size() ? &args[i + 1] : nullptr;
    }
    return nullptr;
}

std::optional<int> ArgToInt(const ModuleArg& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* i = std::get_if<int>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return KEngineExtensions::TryRoundToInt(*d);
    // Texts follow the integer rules, so "2.5" gives nullopt although the double 2.5 rounds to 2.
    if (const auto* s = std::get_if<std::string>(&value)) return KEngineExtensions::TryParseInt(*s);
    return std::nullopt;
}

std::optional<float> ArgToFloat(const ModuleArg& value) {
    float out = 0;
    if (const auto* b = std::get_if<bool>(&value)) {
        out = *b ? 1.0f : 0.0f;
    } else if (const auto* i = std::get_if<int>(&value)) {
        out = static_cast<float>(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        out = static_cast<float>(*d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        std::string_view t = *s;
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
        if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Needed for texts as well as doubles, since from_chars accepts "inf" and "nan".
    if (!std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<bool> ArgToBool(const ModuleArg& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    if (const auto* i = std::get_if<int>(&value)) return *i != 0;
    if (const auto* d = std::get_if<double>(&value)) return *d != 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        std::string t;
        // Spaces are dropped and ASCII capitals lowered, so " True " reads as true; a numeric text
        // such as "1" still gives nullopt.
        for (char c : *s) {
            if (c != ' ') t.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        }
        if (t == "true") return true;
        if (t == "false") return false;
    }
    return std::nullopt;
}

} // namespace Oriel
