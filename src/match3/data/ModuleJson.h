#pragma once
// Field-by-field mapping of a configuration module's JSON object onto a record, as the modules are sent: keys are
// the field names, absent or null members keep the record's defaults, and a member of the wrong kind is logged
// and left at its default while the rest of the record still loads. For the data sources only (it includes the
// full JSON header).

#include "platform/sys/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace game::modulejson {

class Mapper;

// A record type maps its fields with `void MapFields(Mapper&, T&)`, found by argument-dependent look-up.
template <typename T>
concept Record = requires(Mapper& m, T& t) {
    MapFields(m, t);
};

class Mapper {
public:
    // `where` names the module or nested member in log lines ("gameCommon", "adControl.gameEnter").
    Mapper(const nlohmann::json& j, std::string where) : m_j(j), m_where(std::move(where)) {}

    // Maps member `key` onto `out` when present.
    template <typename T> Mapper& operator()(const char* key, T& out) {
        if (!m_j.is_object()) return *this;
        const auto it = m_j.find(key);
        if (it == m_j.end() || it->is_null()) return *this;
        if (!Read(*it, out, m_where + "." + key)) Problem(key);
        return *this;
    }

    // Reads a whole value; false (and `out` untouched or partly filled for lists) when it is of the wrong kind.
    static bool Read(const nlohmann::json& v, int32_t& out, const std::string&) { return plat::ReadJsonInteger(v, out); }
    static bool Read(const nlohmann::json& v, int64_t& out, const std::string&) { return plat::ReadJsonInteger(v, out); }
    static bool Read(const nlohmann::json& v, float& out, const std::string&) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    static bool Read(const nlohmann::json& v, double& out, const std::string&) {
        if (!v.is_number()) return false;
        out = v.get<double>();
        return std::isfinite(out);
    }
    static bool Read(const nlohmann::json& v, bool& out, const std::string&) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        int32_t n = 0;
        if (!plat::ReadJsonInteger(v, n) || (n != 0 && n != 1)) return false;
        out = n != 0;
        return true;
    }
    static bool Read(const nlohmann::json& v, std::string& out, const std::string&) {
        if (v.is_string()) {
            out = v.get<std::string>();
            return true;
        }
        // Numbers sent where a text is expected keep their digits, as a lenient mapper would.
        if (v.is_number_integer()) {
            out = v.dump();
            return true;
        }
        return false;
    }
    template <Record T> static bool Read(const nlohmann::json& v, T& out, const std::string& where) {
        if (!v.is_object()) return false;
        Mapper nested(v, where);
        MapFields(nested, out);
        return true;
    }
    template <typename T> static bool Read(const nlohmann::json& v, std::optional<T>& out, const std::string& where) {
        T value{};
        if (!Read(v, value, where)) return false;
        out = std::move(value);
        return true;
    }
    // A list keeps its good elements; an element of the wrong kind is logged and left out.
    template <typename T> static bool Read(const nlohmann::json& v, std::vector<T>& out, const std::string& where) {
        if (!v.is_array()) return false;
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            T element{};
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (v[i].is_null() || !Read(v[i], element, at)) {
                LogProblem(at + " is of the wrong kind; entry skipped");
                continue;
            }
            out.push_back(std::move(element));
        }
        return true;
    }

    static void LogProblem(const std::string& line);

private:
    void Problem(const char* key) { LogProblem(m_where + "." + key + " is of the wrong kind; default kept"); }

    const nlohmann::json& m_j;
    std::string m_where;
};

// Parses a module text; nullopt (logged with the module name) when it is empty, not JSON or not an object.
std::optional<nlohmann::json> ParseModule(const std::string& moduleName, const std::string& text);

// Maps a module text onto a fresh record; the default record when the text is unusable.
template <Record T> T MapModule(const std::string& moduleName, const std::string& text, bool* mapped = nullptr) {
    T record{};
    const auto j = ParseModule(moduleName, text);
    if (mapped) *mapped = j.has_value();
    if (!j) return record;
    Mapper m(*j, moduleName);
    MapFields(m, record);
    return record;
}

} // namespace game::modulejson
