#pragma once
// ConfigItem: the base of every XML table record. A record type declares its fields once:
//
//     const ConfigItem::Fields& ResourceConfigItem::GetFields() const {
//         static const Fields fields = Fields().Add("id", &ResourceConfigItem::id).Add("path",
//         &ResourceConfigItem::path); return fields;
//     }
//
// and returns its key from GetKey; OnItemParsed derives further fields once the attributes are set.

#include "framework/config/IConfigItem.h"
#include "framework/config/ObjectParser.h"

namespace game {

class ConfigItem : public IConfigItem {
public:
    using Fields = ObjectParser::FieldTable<ConfigItem>;

    // The separator of keys that join several fields.
    static constexpr const char* KeySpan = "_";

    std::string GetKey() const override = 0;
    // Runs after the attributes are applied, also after a format error.
    virtual void OnItemParsed() {}
    // ObjectParser::Parse over the record's fields, then OnItemParsed; true exactly when the parse was OK.
    bool Parse(const pugi::xml_node& node) override;

protected:
    // The fields the parser may fill, by attribute name.
    virtual const Fields& GetFields() const = 0;
};

} // namespace game
