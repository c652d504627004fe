#include "rewards/ConfigMgr.h"

#include "rewards/KEngineExtensions.h"
#include "rewards/Util.h"

#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <set>
#include <type_traits>

namespace Oriel {

namespace {

using OJ = nlohmann::ordered_json;
using VT = nlohmann::json::value_t;

// Collects the first failure; every reader answers false once something is wrong.
struct Ctx {
    std::string error;
    bool Fail(const std::string& path, const std::string& why) {
        if (error.empty()) error = path + ": " + why;
        return false;
    }
};

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

bool ReadInt(const OJ& v, int& out, const std::string& path, Ctx& ctx) {
    switch (v.type()) {
    case VT::number_integer:
    case VT::number_unsigned:
    case VT::boolean:
        if ((v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) ||
            (v.is_number_integer() && (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX))) {
            return ctx.Fail(path, "integer out of range");
        }
        out = KEngineExtensions::ToInt32(v);
        return true;
    case VT::number_float:
        if (auto r = KEngineExtensions::TryRoundToInt(v.get<double>())) {
            out = *r;
            return true;
        }
        return ctx.Fail(path, "number out of range");
    case VT::string:
        if (auto r = KEngineExtensions::TryParseInt(v.get_ref<const std::string&>())) {
            out = *r;
            return true;
        }
        return ctx.Fail(path, "not an integer");
    default:
        return ctx.Fail(path, "not an integer");
    }
}

bool ReadDouble(const OJ& v, double& out, const std::string& path, Ctx& ctx) {
    if (v.is_number()) {
        out = v.get<double>();
    } else if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        size_t b = 0;
        size_t e = s.size();
        while (b < e && s[b] == ' ') ++b;
        while (e > b && s[e - 1] == ' ') --e;
        const auto res = std::from_chars(s.data() + b, s.data() + e, out);
        if (b == e || res.ec != std::errc() || res.ptr != s.data() + e) return ctx.Fail(path, "not a number");
    } else {
        return ctx.Fail(path, "not a number");
    }
    if (!std::isfinite(out)) return ctx.Fail(path, "not a finite number");
    return true;
}

bool ReadFloat(const OJ& v, float& out, const std::string& path, Ctx& ctx) {
    double d = 0;
    if (!ReadDouble(v, d, path, ctx)) return false;
    out = static_cast<float>(d);
    if (!std::isfinite(out)) return ctx.Fail(path, "number out of range");
    return true;
}

bool ReadBool(const OJ& v, bool& out, const std::string& path, Ctx& ctx) {
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number_integer() || v.is_number_unsigned()) {
        out = v.get<int64_t>() != 0;
    } else if (v.is_string() && (v == "true" || v == "True")) {
        out = true;
    } else if (v.is_string() && (v == "false" || v == "False")) {
        out = false;
    } else {
        return ctx.Fail(path, "not a boolean");
    }
    return true;
}

bool ReadString(const OJ& v, std::string& out, const std::string& path, Ctx& ctx) {
    if (v.is_string()) {
        out = v.get<std::string>();
    } else if (v.is_number() || v.is_boolean()) {
        out = v.dump();
    } else {
        return ctx.Fail(path, "not a text");
    }
    return true;
}

bool ReadIntArray(const OJ& v, std::vector<int>& out, const std::string& path, Ctx& ctx) {
    if (!v.is_array()) return ctx.Fail(path, "not a list of integers");
    std::vector<int> result;
    result.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        int x = 0;
        if (!ReadInt(v[i], x, Index(path, i), ctx)) return false;
        result.push_back(x);
    }
    out = std::move(result);
    return true;
}

bool ReadNumberListText(const OJ& v, std::vector<int>& out, const std::string& path, Ctx& ctx) {
    if (!v.is_string()) return ctx.Fail(path, "not a text");
    auto list = ConfigMgr::ParseNumberList(v.get_ref<const std::string&>());
    if (!list) return ctx.Fail(path, "not a comma-separated list of integers");
    out = std::move(*list);
    return true;
}

template <typename T, typename Fn>
bool ReadObjectArray(const OJ& v, std::vector<T>& out, const std::string& path, Ctx& ctx, Fn readOne) {
    if (!v.is_array()) return ctx.Fail(path, "not a list");
    std::vector<T> result;
    result.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        T item;
        if (!readOne(v[i], item, Index(path, i), ctx)) return false;
        result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
}

// Walks the members of an object in document order, skipping nulls; `member` answers false to stop.
template <typename Fn> bool ForEachMember(const OJ& v, const std::string& path, Ctx& ctx, Fn member) {
    if (!v.is_object()) return ctx.Fail(path, "not an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->is_null()) continue;
        if (!member(it.key(), *it, Join(path, it.key()))) return false;
    }
    return true;
}

bool ReadSegment(const OJ& v, SegmentConfig& s, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "average") return ReadDouble(m, s.average, p, ctx);
        if (k == "total") return ReadDouble(m, s.total, p, ctx);
        if (k == "difference") return ReadDouble(m, s.difference, p, ctx);
        if (k == "type") return ReadInt(m, s.type, p, ctx);
        return true;
    });
}

bool ReadSegmentLookUp(const OJ& v, SegmentLookUp& lookUp, const std::string& path, Ctx& ctx) {
    std::vector<SegmentConfig> rows;
    if (!ReadObjectArray(v, rows, path, ctx, ReadSegment)) return false;
    lookUp.clear();
    for (auto& row : rows) lookUp[row.type].push_back(row);
    return true;
}

bool ReadTypeConfig(const OJ& v, TypeConfig& t, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "dotDigits") return ReadInt(m, t.dotDigits, p, ctx);
        if (k == "isExchange") return ReadBool(m, t.isExchange, p, ctx);
        if (k == "type") return ReadInt(m, t.type, p, ctx);
        if (k == "min") return ReadFloat(m, t.min, p, ctx);
        if (k == "name") return ReadString(m, t.name, p, ctx);
        if (k == "count") return ReadInt(m, t.count, p, ctx);
        if (k == "idWeights") return ReadIntArray(m, t.idWeights, p, ctx);
        if (k == "idWeight") return ReadNumberListText(m, t.idWeights, p, ctx);
        return true;
    });
}

bool ReadWeightConfig(const OJ& v, TypeWeightConfig& w, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "limit") return ReadDouble(m, w.limit, p, ctx);
        if (k == "weights") return ReadIntArray(m, w.weights, p, ctx);
        if (k == "weight") return ReadNumberListText(m, w.weights, p, ctx);
        return true;
    });
}

bool ReadCountryExchange(const OJ& v, CountryExchange& c, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "code") return ReadString(m, c.code, p, ctx);
        if (k == "exchangeRate") return ReadFloat(m, c.exchangeRate, p, ctx);
        if (k == "symbol") return ReadString(m, c.symbol, p, ctx);
        return true;
    });
}

bool ReadUsdExchange(const OJ& v, USDExchange& u, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "type") return ReadInt(m, u.type, p, ctx);
        if (k == "exchangeRate") return ReadFloat(m, u.exchangeRate, p, ctx);
        return true;
    });
}

bool ReadAdConfig(const OJ& v, AdConfig& a, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "freeRate") return ReadInt(m, a.freeRate, p, ctx);
        if (k == "doubleRate") return ReadInt(m, a.doubleRate, p, ctx);
        if (k == "insRate") return ReadInt(m, a.insRate, p, ctx);
        return true;
    });
}

// The text a module serves for its extraJson value: a JSON string as itself, anything else as JSON text.
std::string ExtraJsonText(const OJ& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

bool ReadModuleConfig(const OJ& v, BaseModuleConfig& c, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "name") return ReadString(m, c.name, p, ctx);
        if (k == "total") return ReadInt(m, c.total, p, ctx);
        if (k == "lifeType") return ReadInt(m, c.lifeType, p, ctx);
        if (k == "rewardTypes") {
            std::vector<int> types;
            if (!ReadIntArray(m, types, p, ctx)) return false;
            c.rewardTypes = std::move(types);
            return true;
        }
        if (k == "rewardTypeStr") {
            if (!m.is_string()) return ctx.Fail(p, "not a text");
            if (m.get_ref<const std::string&>().empty()) return true; // an empty text leaves rewardTypes as it is
            std::vector<int> types;
            if (!ReadNumberListText(m, types, p, ctx)) return false;
            c.rewardTypes = std::move(types);
            return true;
        }
        if (k == "isWithholding") return ReadInt(m, c.isWithholding, p, ctx);
        if (k == "extraJson") {
            c.extraJson = ExtraJsonText(m);
            return true;
        }
        if (k == "adIndependent") return ReadBool(m, c.adIndependent, p, ctx);
        if (k == "adConfigs") return ReadObjectArray(m, c.adConfigs, p, ctx, ReadAdConfig);
        if (k == "adPriorConfigs") return ReadObjectArray(m, c.adPriorConfigs, p, ctx, ReadAdConfig);
        if (k == "segmentConfigs") {
            SegmentLookUp lookUp;
            if (!ReadSegmentLookUp(m, lookUp, p, ctx)) return false;
            c.segmentLookUp = std::move(lookUp);
            return true;
        }
        if (k == "weightConfigs") {
            std::vector<TypeWeightConfig> rows;
            if (!ReadObjectArray(m, rows, p, ctx, ReadWeightConfig)) return false;
            c.weightConfigs = std::move(rows);
            return true;
        }
        return true;
    });
}

bool ReadValueConfig(const OJ& v, ValueConfig& c, bool& hasSegments, const std::string& path, Ctx& ctx) {
    return ForEachMember(v, path, ctx, [&](const std::string& k, const OJ& m, const std::string& p) {
        if (k == "weightConfigs") return ReadObjectArray(m, c.weightConfigs, p, ctx, ReadWeightConfig);
        if (k == "countryExchanges") return ReadObjectArray(m, c.countryExchanges, p, ctx, ReadCountryExchange);
        if (k == "usdExchanges") return ReadObjectArray(m, c.usdExchanges, p, ctx, ReadUsdExchange);
        if (k == "typeConfigs") return ReadObjectArray(m, c.typeConfigs, p, ctx, ReadTypeConfig);
        if (k == "segmentConfigs") {
            hasSegments = true;
            return ReadSegmentLookUp(m, c.segmentLookUp, p, ctx);
        }
        return true;
    });
}

bool CheckWeightRows(const std::vector<TypeWeightConfig>& rows, size_t typeCount, const std::string& path, Ctx& ctx) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].weights.size() > typeCount) {
            return ctx.Fail(Index(path, i) + ".weights", "more weights than typeConfigs has types");
        }
    }
    return true;
}

// The engine indexes these tables without further checks; a configuration that breaks them is refused whole.
bool Check(const ServerConfig& config, bool hasValueConfig, bool hasSegments, Ctx& ctx) {
    const auto& vc = config.valueConfig;
    if (!hasValueConfig) return ctx.Fail("valueConfig", "missing");
    if (vc.typeConfigs.empty()) return ctx.Fail("valueConfig.typeConfigs", "missing or empty");
    if (!hasSegments) return ctx.Fail("valueConfig.segmentConfigs", "missing");
    if (vc.weightConfigs.empty()) return ctx.Fail("valueConfig.weightConfigs", "missing or empty");
    if (vc.countryExchanges.empty()) return ctx.Fail("valueConfig.countryExchanges", "missing or empty");
    std::set<int> types;
    for (size_t i = 0; i < vc.typeConfigs.size(); ++i) {
        if (!types.insert(vc.typeConfigs[i].type).second) {
            return ctx.Fail(Index("valueConfig.typeConfigs", i) + ".type", "repeated type");
        }
    }
    for (size_t i = 0; i < vc.countryExchanges.size(); ++i) {
        if (!(vc.countryExchanges[i].exchangeRate > 0)) {
            return ctx.Fail(Index("valueConfig.countryExchanges", i) + ".exchangeRate", "not a positive rate");
        }
    }
    if (!CheckWeightRows(vc.weightConfigs, vc.typeConfigs.size(), "valueConfig.weightConfigs", ctx)) return false;
    std::set<std::string> names;
    for (size_t i = 0; i < config.moduleConfigs.size(); ++i) {
        const auto& m = config.moduleConfigs[i];
        const std::string path = Index("moduleConfigs", i);
        if (!names.insert(m.name).second) return ctx.Fail(path + ".name", "repeated module name");
        if (m.weightConfigs) {
            if (m.weightConfigs->empty()) return ctx.Fail(path + ".weightConfigs", "empty");
            if (!CheckWeightRows(*m.weightConfigs, vc.typeConfigs.size(), path + ".weightConfigs", ctx)) {
                return false;
            }
        }
    }
    return true;
}

// Builds the document like the DOM parser does, except that each module's extraJson value goes straight into
// its text form: those values are the bulk of a configuration and are only ever served as text, so building
// them as JSON nodes first would cost most of the decoding time.
class ConfigSax {
public:
    explicit ConfigSax(OJ& root) : m_root(root) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(OJ::number_integer_t v) { return Value(v); }
    bool number_unsigned(OJ::number_unsigned_t v) { return Value(v); }
    bool number_float(OJ::number_float_t v, const std::string& lexeme) {
        if (m_captureNext) {
            m_captureNext = false;
            StartCapture();
        }
        if (Capturing()) {
            BeforeCapturedValue();
            m_text += lexeme;
            return AfterCapturedValue();
        }
        return Value(v);
    }
    bool string(std::string& v) {
        if (m_captureNext) {
            m_captureNext = false;
            *m_slot = std::move(v); // a text value is its own text
            return true;
        }
        if (Capturing()) {
            BeforeCapturedValue();
            Escape(v);
            return AfterCapturedValue();
        }
        return Value(std::move(v));
    }
    bool binary(OJ::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        if (Capturing()) {
            if (!m_capture.back().first) m_text += ',';
            m_capture.back().first = false;
            Escape(k);
            m_text += ':';
            return true;
        }
        OJ& object = *m_stack.back().node;
        // root object > "moduleConfigs" array > module object > "extraJson"
        m_captureNext = m_stack.size() == 3 && m_stack[1].key == "moduleConfigs" && k == "extraJson";
        m_slot = &object[k];
        m_slotKey = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Level {
        OJ* node;
        std::string key; // the key the container sits under in its parent object
        bool array;
    };
    struct CaptureLevel {
        bool array;
        bool first;
    };

    bool Capturing() const { return m_capturing; }

    // The place of the next value: the slot of the last key, a new array element, or the root.
    OJ* Place(std::string& keyOut) {
        if (m_stack.empty()) return &m_root;
        Level& top = m_stack.back();
        if (top.array) {
            top.node->push_back(nullptr);
            keyOut.clear();
            return &top.node->back();
        }
        keyOut = m_slotKey;
        return m_slot;
    }

    template <typename V> bool Value(V&& v) {
        using T = std::decay_t<V>;
        if constexpr (!std::is_same_v<T, std::string>) {
            if (m_captureNext) {
                m_captureNext = false;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    *m_slot = nullptr; // null: the module has no extraJson
                    return true;
                } else {
                    StartCapture();
                }
            }
            if (Capturing()) {
                BeforeCapturedValue();
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    m_text += "null";
                } else if constexpr (std::is_same_v<T, bool>) {
                    m_text += v ? "true" : "false";
                } else {
                    char buf[32];
                    const auto res = std::to_chars(buf, buf + sizeof buf, v);
                    m_text.append(buf, res.ptr);
                }
                return AfterCapturedValue();
            }
        }
        std::string key;
        *Place(key) = OJ(std::forward<V>(v));
        return true;
    }

    bool Open(bool object) {
        if (Capturing()) {
            BeforeCapturedValue();
            m_text += object ? '{' : '[';
            m_capture.push_back({!object, true});
            return true;
        }
        if (m_captureNext) {
            m_captureNext = false;
            StartCapture();
            return Open(object);
        }
        std::string key;
        OJ* place = Place(key);
        *place = object ? OJ::object() : OJ::array();
        m_stack.push_back({place, std::move(key), !object});
        return true;
    }

    bool Close() {
        if (Capturing()) {
            m_text += m_capture.back().array ? ']' : '}';
            m_capture.pop_back();
            return AfterCapturedValue();
        }
        m_stack.pop_back();
        return true;
    }

    void StartCapture() {
        m_capturing = true;
        m_text.clear();
        m_capture.clear();
    }
    void BeforeCapturedValue() {
        if (!m_capture.empty() && m_capture.back().array) {
            if (!m_capture.back().first) m_text += ',';
            m_capture.back().first = false;
        }
    }
    // Ends the capture once the whole extraJson value has been written.
    bool AfterCapturedValue() {
        if (m_capture.empty()) return Finish(std::move(m_text));
        return true;
    }
    bool Finish(std::string text) {
        m_capturing = false;
        *m_slot = std::move(text);
        return true;
    }

    void Escape(const std::string& s) {
        m_text += '"';
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\b':
                m_text += "\\b";
                break;
            case '\f':
                m_text += "\\f";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    m_text += "\\u00";
                    m_text += hex[c >> 4];
                    m_text += hex[c & 15];
                } else {
                    m_text += ch;
                }
            }
        }
        m_text += '"';
    }

    OJ& m_root;
    std::vector<Level> m_stack;
    OJ* m_slot = nullptr;
    std::string m_slotKey;
    bool m_captureNext = false;
    bool m_capturing = false;
    std::vector<CaptureLevel> m_capture;
    std::string m_text;
};

} // namespace

std::optional<std::vector<int>> ConfigMgr::ParseNumberList(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const auto piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        auto value = KEngineExtensions::TryParseInt(piece);
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<ServerConfig> ConfigMgr::Read(const OJ& root, std::string* error) {
    Ctx ctx;
    ServerConfig config;
    bool hasValueConfig = false;
    bool hasSegments = false;
    const bool ok = ForEachMember(root, "", ctx,
                                  [&](const std::string& k, const OJ& m, const std::string& p) {
                                      if (k == "valueConfig") {
                                          hasValueConfig = true;
                                          return ReadValueConfig(m, config.valueConfig, hasSegments, p, ctx);
                                      }
                                      if (k == "moduleConfigs")
                                          return ReadObjectArray(m, config.moduleConfigs, p, ctx, ReadModuleConfig);
                                      return true;
                                  }) &&
                    Check(config, hasValueConfig, hasSegments, ctx);
    if (!ok) {
        if (error) *error = ctx.error.empty() ? "not an object" : ctx.error;
        return std::nullopt;
    }
    return config;
}

std::optional<ServerConfig> ConfigMgr::ReadJsonText(std::string_view json, std::string* error) {
    OJ root;
    ConfigSax sax(root);
    if (!OJ::sax_parse(json, &sax)) {
        if (error) *error = "not a JSON document";
        return std::nullopt;
    }
    return Read(root, error);
}

std::optional<ServerConfig> ConfigMgr::Decode(std::string_view text, std::string* error) {
    const auto json = Util::Decompress(text);
    if (!json) {
        if (error) *error = "not a Base64 GZip UTF-16 text";
        return std::nullopt;
    }
    return ReadJsonText(*json, error);
}

void ConfigMgr::FetchConfig(std::string_view text, const OnLoaded& onLoaded) {
    if (text.empty()) {
        plat::Log::Error("ConfigMgr: the value configuration text is empty");
        return;
    }
    const auto json = Util::Decompress(text);
    if (!json) {
        plat::Log::Error("ConfigMgr: the value configuration is unusable: not a Base64 GZip UTF-16 text");
        return;
    }
    plat::Log::Info("ConfigMgr: value configuration " + *json);
    std::string error;
    auto config = ReadJsonText(*json, &error);
    if (!config) {
        plat::Log::Error("ConfigMgr: the value configuration is unusable: " + error);
        return;
    }
    if (onLoaded) onLoaded(*config);
}

} // namespace Oriel
