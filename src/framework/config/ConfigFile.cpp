/*
 * Gathers the `item` elements below a node, in document order, for ConfigFile::InitFile to turn
 * into records.
 */
#include "framework/config/ConfigFile.h"

namespace game::config_detail {

std::vector<pugi::xml_node> CollectItems(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> items;
    // Depth-first in document order; elements only.
    struct Walker : pugi::xml_tree_walker {
        std::vector<pugi::xml_node>* out = nullptr;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && std::string_view(node.name()) == "item") out->push_back(node);
            // True keeps the walk going, so items nested inside an item are collected too.
            return true;
        }
    } walker;
    walker.out = &items;
    pugi::xml_node start = root;
    start.traverse(walker);
    return items;
}

} // namespace game::config_detail
