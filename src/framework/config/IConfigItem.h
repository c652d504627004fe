#pragma once
// IConfigItem: one record of an XML table.

#include <pugixml.hpp>

#include <string>

namespace game {

class IConfigItem {
public:
    virtual ~IConfigItem() = default;
    // The record's key in its table.
    virtual std::string GetKey() const = 0;
    // Fills the record from one `item` element; true on success.
    virtual bool Parse(const pugi::xml_node& node) = 0;
};

} // namespace game
