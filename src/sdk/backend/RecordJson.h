#pragma once
// RecordJson: how the wire records turn into JSON and back. A record lists its members once with
// TW_RECORD_JSON(Type, member, ...); that gives `to_json` (members in the listed order, absent values as null)
// and `ReadRecord` (members missing or null keep the record's start value, unknown members are ignored, a member
// of the wrong kind fails the whole read). Nothing here throws.
//
// Member kinds: int, int64_t, bool, float, double, std::string, std::optional<X> (null when absent),
// std::vector<X>, OrderedMap<std::string, X> and std::vector<std::pair<std::string, X>> (both JSON objects), Json (any
// JSON value, null when absent) and other records.

#include "platform/sys/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarnwick {

using Json = nlohmann::ordered_json;
template <class K, class V> using OrderedMap = nlohmann::ordered_map<K, V>;

namespace record_json {

// ---- Writing ----

inline void WriteValue(Json& out, int v) {
    out = v;
}
inline void WriteValue(Json& out, int64_t v) {
    out = v;
}
inline void WriteValue(Json& out, bool v) {
    out = v;
}
inline void WriteValue(Json& out, double v) {
    out = std::isfinite(v) ? Json(v) : Json(nullptr);
}
// A float is written with its own shortest text (0.1f as 0.1, not 0.10000000149011612).
inline void WriteValue(Json& out, float v) {
    if (!std::isfinite(v)) {
        out = nullptr;
        return;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    out = d;
}
inline void WriteValue(Json& out, const std::string& v) {
    out = v;
}
inline void WriteValue(Json& out, const Json& v) {
    out = v;
}
template <class T> void WriteValue(Json& out, const std::optional<T>& v);
template <class T> void WriteValue(Json& out, const std::vector<T>& v);
template <class T> void WriteValue(Json& out, const OrderedMap<std::string, T>& v);
template <class T> void WriteValue(Json& out, const std::vector<std::pair<std::string, T>>& v);
// Records: found through their own to_json.
template <class R> void WriteValue(Json& out, const R& record) {
    to_json(out, record);
}

template <class T> void WriteValue(Json& out, const std::optional<T>& v) {
    if (v)
        WriteValue(out, *v);
    else
        out = nullptr;
}
template <class T> void WriteValue(Json& out, const std::vector<T>& v) {
    out = Json::array();
    for (const auto& item : v) {
        Json element;
        WriteValue(element, item);
        out.push_back(std::move(element));
    }
}
template <class T> void WriteValue(Json& out, const OrderedMap<std::string, T>& v) {
    out = Json::object();
    for (const auto& [key, item] : v) {
        Json element;
        WriteValue(element, item);
        out[key] = std::move(element);
    }
}

template <class T> void WriteValue(Json& out, const std::vector<std::pair<std::string, T>>& v) {
    out = Json::object();
    for (const auto& [key, item] : v) {
        Json element;
        WriteValue(element, item);
        out[key] = std::move(element);
    }
}

// Members are written straight into their slot: no temporary value per member.
template <class T> void Put(Json& j, const char* name, const T& value) {
    WriteValue(j[name], value);
}

// ---- Reading ----

inline bool ParseDouble(std::string_view text, double& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;
    auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() && res.ptr == last && first != last;
}

// An integer member: a JSON number (plat::ReadJsonInteger), or a text holding a whole number in range.
template <class I> bool ReadInteger(const Json& v, I& out) {
    if (v.is_string()) {
        double d = 0.0;
        return ParseDouble(v.get_ref<const std::string&>(), d) && plat::ReadWholeDouble(d, out);
    }
    return plat::ReadJsonInteger(v, out);
}

inline bool ReadValue(const Json& v, int& out) {
    return ReadInteger(v, out);
}
inline bool ReadValue(const Json& v, int64_t& out) {
    return ReadInteger(v, out);
}
inline bool ReadValue(const Json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (v.is_string()) return ParseDouble(v.get_ref<const std::string&>(), out);
    return false;
}
inline bool ReadValue(const Json& v, float& out) {
    double d = 0.0;
    if (!ReadValue(v, d)) return false;
    out = static_cast<float>(d);
    return true;
}
inline bool ReadValue(const Json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>() != 0;
        return true;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "true" || s == "True")
            out = true;
        else if (s == "false" || s == "False")
            out = false;
        else
            return false;
        return true;
    }
    return false;
}
inline bool ReadValue(const Json& v, std::string& out) {
    if (v.is_string())
        out = v.get<std::string>();
    else if (v.is_number() || v.is_boolean())
        out = v.dump();
    else
        return false;
    return true;
}
inline bool ReadValue(const Json& v, Json& out) {
    out = v;
    return true;
}
template <class T> bool ReadValue(const Json& v, std::optional<T>& out);
template <class T> bool ReadValue(const Json& v, std::vector<T>& out);
template <class T> bool ReadValue(const Json& v, OrderedMap<std::string, T>& out);
template <class T> bool ReadValue(const Json& v, std::vector<std::pair<std::string, T>>& out);
template <class R> bool ReadValue(const Json& v, R& record) {
    return ReadRecord(v, record);
}

template <class T> bool ReadValue(const Json& v, std::optional<T>& out) {
    if (v.is_null()) return true;
    T value = out ? *out : T{};
    if (!ReadValue(v, value)) return false;
    out = std::move(value);
    return true;
}
template <class T> bool ReadValue(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items;
    items.reserve(v.size());
    for (const auto& element : v) {
        T item{};
        if (!element.is_null() && !ReadValue(element, item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}
template <class T> bool ReadValue(const Json& v, OrderedMap<std::string, T>& out) {
    if (!v.is_object()) return false;
    OrderedMap<std::string, T> items;
    for (const auto& [key, element] : v.items()) {
        T item{};
        if (!element.is_null() && !ReadValue(element, item)) return false;
        items[key] = std::move(item);
    }
    out = std::move(items);
    return true;
}

template <class T> bool ReadValue(const Json& v, std::vector<std::pair<std::string, T>>& out) {
    if (!v.is_object()) return false;
    std::vector<std::pair<std::string, T>> items;
    for (const auto& [key, element] : v.items()) {
        T item{};
        if (!element.is_null() && !ReadValue(element, item)) return false;
        items.emplace_back(key, std::move(item));
    }
    out = std::move(items);
    return true;
}

// A member missing or null keeps `field` as it is.
template <class T> bool Take(const Json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    return ReadValue(*it, field);
}

// Records whose members are all readable properties can travel in a GET query.
template <class R, class = void> struct IsQueryable : std::false_type {};
template <class R> struct IsQueryable<R, std::void_t<decltype(R::kQueryable)>> : std::bool_constant<R::kQueryable> {};

} // namespace record_json

// Nesting limit of JSON texts from outside: deeper texts are refused before parsing, since writing such a value
// back out (and reading it into records) recurses once per level.
inline constexpr int kMaxJsonDepth = 64;

// True when the brackets of `text` (outside strings) nest no deeper than `limit`.
inline bool WithinJsonDepth(std::string_view text, int limit = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Parses `text` into `record`; false (record unspecified) when it is not JSON or not a record of that shape.
template <class R> bool ParseRecord(std::string_view text, R& record) {
    if (!WithinJsonDepth(text)) return false;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return false;
    return ReadRecord(j, record);
}

// The compact JSON text of a record.
template <class R> std::string RecordText(const R& record) {
    Json j;
    to_json(j, record);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Tarnwick

#define TW_JSON_WRITE_MEMBER(m) ::Tarnwick::record_json::Put(j, #m, r.m);
#define TW_JSON_READ_MEMBER(m)                                                                                         \
    if (!::Tarnwick::record_json::Take(j, #m, r.m)) return false;

// Declares the JSON form of `Type` from its members, in wire order.
#define TW_RECORD_JSON(Type, ...)                                                                                      \
    inline void to_json(::Tarnwick::Json& j, const Type& r) {                                                          \
        j = ::Tarnwick::Json::object();                                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_WRITE_MEMBER, __VA_ARGS__))                                   \
    }                                                                                                                  \
    inline bool ReadRecord(const ::Tarnwick::Json& j, Type& r) {                                                       \
        if (!j.is_object()) return false;                                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_READ_MEMBER, __VA_ARGS__))                                    \
        return true;                                                                                                   \
    }
