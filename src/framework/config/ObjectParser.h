#pragma once
// ObjectParser: fills a record's fields from the attributes of one XML element, by exact field name, converting
// each attribute text to the field's type. A record type declares its fields in a FieldTable (name -> member).
// Numbers are read in the invariant culture: packaged data reads the same on every device.
//
// Sections: 1. Converters  2. Enumerations  3. Field tables  4. The parser

#include <pugixml.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace game {

// ---- 2. Enumerations -----------------------------------------------------------------------------------------

// One constant of an enumeration, by name and value.
template <class E> struct EnumEntry {
    const char* name;
    E value;
};

// An enumeration takes part in parsing when its header declares, next to it,
//     std::span<const EnumEntry<E>> ConfigEnumEntries(E);
// (found by argument-dependent look-up) answering all its constants.
template <class E>
concept ConfigEnum = std::is_enum_v<E> && requires(E e) {
    { ConfigEnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

class ObjectParser {
public:
    ObjectParser() = delete;

    enum class Result { OK = 0, FieldNotExist = 1, InvalidEnum = 2, FormatError = 3 };

    // ---- 1. Converters ----
    // A converter from text to one field type; on a malformed number it answers nullopt and sets `error`.
    using StringConverter = std::function<std::optional<std::any>(std::string_view text, std::string& error)>;

    // The registered converter of a type, or nullptr: 64/32/16-bit signed and unsigned integers, 8-bit unsigned
    // and signed, 32- and 64-bit floats, and text. Empty text converts to zero (or "").
    static const StringConverter* FindConverter(std::type_index type);
    // The registered types, in registration order.
    static const std::vector<std::type_index>& ConverterOrder();
    // The whole table, by field type.
    static const std::map<std::type_index, StringConverter>& _predefinedConverters();

    // `value`'s text converted with T's converter; T's default for null/empty text or a malformed one (which also
    // sets lastError).
    template <class T> static T GetConvert(std::string_view value);
    // The element at `index` converted the same way; T's default when `index` is past the end.
    template <class T> static T GetConvert(size_t index, const std::vector<std::string>& values);

    // The message of the most recent format error; a later successful parse does not clear it.
    static inline std::string lastError;

    // ---- 3. Field tables ----
    // How an attribute text reaches one field of an object of type C.
    template <class C> struct FieldSpec {
        std::string name;
        // Sets the field from `raw`; answers false with `error` set on a malformed number.
        std::function<bool(C& obj, std::string_view raw, std::string& error)> assign;
    };

    template <class C> class FieldTable {
    public:
        // Declares `member` (of C, of a base of C, or of the record type derived from C that owns this table) under
        // `name`. Numbers, text and ConfigEnum
        // enumerations are filled; fields of any other type (booleans, lists, records) are declared but never
        // filled from attributes.
        template <class Owner, class T> FieldTable&& Add(std::string name, T Owner::*member) &&;
        template <class Owner, class T> FieldTable& Add(std::string name, T Owner::*member) &;
        const FieldSpec<C>* Find(std::string_view name) const;

    private:
        template <class Owner, class T> void Insert(std::string name, T Owner::*member);
        std::vector<FieldSpec<C>> m_fields;
    };

    // ---- 4. The parser ----
    // Applies every attribute of `node`, in order, to the field of the same name. Unknown names, unsupported
    // field types and enumeration texts that match no constant are skipped silently. The first malformed number
    // sets lastError to "format error for field {0}, value is {1}, error message = {2}", stops the node and
    // answers FormatError; fields set before it keep their values.
    template <class C> static Result Parse(const pugi::xml_node& node, C& obj, const FieldTable<C>& fields);

private:
    template <class T> static bool Convert(std::string_view raw, T& out, std::string& error);
    template <class E> static void AssignEnum(std::string_view raw, E& field);
    // A decimal 32-bit integer text, as the enumeration rule reads numbers.
    static std::optional<int32_t> ParseInt32(std::string_view raw);
};

// ---- Implementation ------------------------------------------------------------------------------------------

template <class T> bool ObjectParser::Convert(std::string_view raw, T& out, std::string& error) {
    const StringConverter* converter = FindConverter(std::type_index(typeid(T)));
    if (converter == nullptr) return true;
    auto value = (*converter)(raw, error);
    if (!value) return false;
    out = std::any_cast<T>(*value);
    return true;
}

template <class E> void ObjectParser::AssignEnum(std::string_view raw, E& field) {
    if (raw.empty()) return;
    const std::span<const EnumEntry<E>> entries = ConfigEnumEntries(E{});
    for (const auto& entry : entries) {
        if (raw == entry.name) {
            field = entry.value;
            return;
        }
    }
    const std::optional<int32_t> number = ParseInt32(raw);
    if (!number) return;
    for (const auto& entry : entries) {
        if (static_cast<long long>(static_cast<std::underlying_type_t<E>>(entry.value)) == *number) {
            field = entry.value;
            return;
        }
    }
}

template <class C>
template <class Owner, class T>
void ObjectParser::FieldTable<C>::Insert(std::string name, T Owner::*member) {
    // A table of a base type (ConfigItem) names members of the record type that owns the table, and a table of a
    // record type may name members of its bases.
    static_assert(std::is_base_of_v<Owner, C> || std::is_base_of_v<C, Owner>,
                  "the member must belong to the record, one of its bases or one of its derived types");
    FieldSpec<C> spec;
    spec.name = std::move(name);
    spec.assign = [member](C& obj, std::string_view raw, std::string& error) -> bool {
        T& field = static_cast<Owner&>(obj).*member;
        if constexpr (std::is_enum_v<T>) {
            static_assert(ConfigEnum<T>, "declare ConfigEnumEntries(E) next to an enumeration used in a table");
            AssignEnum(raw, field);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            return true;
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return Convert(raw, field, error);
        } else {
            return true;
        }
    };
    m_fields.push_back(std::move(spec));
}

template <class C>
template <class Owner, class T>
ObjectParser::FieldTable<C>&& ObjectParser::FieldTable<C>::Add(std::string name, T Owner::*member) && {
    Insert(std::move(name), member);
    return std::move(*this);
}

template <class C>
template <class Owner, class T>
ObjectParser::FieldTable<C>& ObjectParser::FieldTable<C>::Add(std::string name, T Owner::*member) & {
    Insert(std::move(name), member);
    return *this;
}

template <class C> const ObjectParser::FieldSpec<C>* ObjectParser::FieldTable<C>::Find(std::string_view name) const {
    for (const auto& field : m_fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

template <class C>
ObjectParser::Result ObjectParser::Parse(const pugi::xml_node& node, C& obj, const FieldTable<C>& fields) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const FieldSpec<C>* field = fields.Find(attribute.name());
        if (field == nullptr) continue;
        const std::string_view raw = attribute.value();
        std::string error;
        if (!field->assign(obj, raw, error)) {
            lastError = "format error for field " + field->name + ", value is " + std::string(raw) +
                        ", error message = " + error;
            return Result::FormatError;
        }
    }
    return Result::OK;
}

template <class T> T ObjectParser::GetConvert(std::string_view value) {
    T out{};
    std::string error;
    if (!Convert(value, out, error)) {
        lastError = "GetConvert: cannot convert \"" + std::string(value) + "\": " + error;
        return T{};
    }
    return out;
}

template <class T> T ObjectParser::GetConvert(size_t index, const std::vector<std::string>& values) {
    if (index >= values.size()) return T{};
    return GetConvert<T>(values[index]);
}

} // namespace game
