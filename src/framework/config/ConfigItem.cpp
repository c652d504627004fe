/*
 * Fills a record from one XML element through its field table, then runs OnItemParsed.
 */
#include "framework/config/ConfigItem.h"

namespace game {

bool ConfigItem::Parse(const pugi::xml_node& node) {
    const ObjectParser::Result result = ObjectParser::Parse<ConfigItem>(node, *this, GetFields());
    OnItemParsed();
    return result == ObjectParser::Result::OK;
}

} // namespace game
