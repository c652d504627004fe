#pragma once
// Tolerant readers of the H5 modules' JSON records: a missing or mistyped member reads as its default, never
// throws. Shared by the waterfall, the legacy and the web adapter modules. A record lists its plain members once
// with H5_RECORD_JSON(Type, member, ...), which gives `ReadMembers(j, record)`: each member read under its own
// name by its kind (int, bool, text) with the readers below; lists and specially read members are read beside it.

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace game::h5json {

// An integer member (a whole float is cut, true is 1); 0 when absent, mistyped or out of range.
inline int Int(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return 0;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(v);
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
    }
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

// A boolean member, or a non-zero integer; false otherwise.
inline bool Bool(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number_integer() && it->get<long long>() != 0;
}

// A text member (a number is written as text); empty otherwise.
inline std::string Str(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// A record member; an empty record otherwise.
inline const nlohmann::json& Obj(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// The records of a list member, skipping entries that are not records.
inline std::vector<const nlohmann::json*> Objects(const nlohmann::json& j, const char* key) {
    std::vector<const nlohmann::json*> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& e : *it)
        if (e.is_object()) out.push_back(&e);
    return out;
}

// A member by the kind of its field.
inline void Take(const nlohmann::json& j, const char* key, int& field) {
    field = Int(j, key);
}
inline void Take(const nlohmann::json& j, const char* key, bool& field) {
    field = Bool(j, key);
}
inline void Take(const nlohmann::json& j, const char* key, std::string& field) {
    field = Str(j, key);
}

} // namespace game::h5json

#define H5_JSON_TAKE_MEMBER(m) ::game::h5json::Take(j, #m, r.m);

// Declares `ReadMembers` of `Type` from the members named.
#define H5_RECORD_JSON(Type, ...)                                                                                      \
    inline void ReadMembers(const nlohmann::json& j, Type& r) {                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(H5_JSON_TAKE_MEMBER, __VA_ARGS__))                                    \
    }
