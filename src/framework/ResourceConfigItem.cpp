#include "framework/ResourceConfigItem.h"

#include "platform/assets/Asset.h"

#include <fmt/format.h>

namespace game {

void ResourceConfigItem::OnItemParsed() {
    // Any authored "name" is replaced: the name always follows the path.
    name = plat::FileNameWithoutExtension(editorPath);
}

std::string ResourceConfigItem::ToString() const {
    return fmt::format("id = {0},path = {1},description = {2}", id, editorPath, desc);
}

const ConfigItem::Fields& ResourceConfigItem::GetFields() const {
    static const Fields fields = Fields()
                                     .Add("id", &ResourceConfigItem::id)
                                     .Add("editorPath", &ResourceConfigItem::editorPath)
                                     .Add("desc", &ResourceConfigItem::desc)
                                     .Add("name", &ResourceConfigItem::name);
    return fields;
}

const ConfigItem::Fields& ResourceId2VerticalConfigItem::GetFields() const {
    static const Fields fields = Fields()
                                     .Add("id", &ResourceId2VerticalConfigItem::id)
                                     .Add("verticalId", &ResourceId2VerticalConfigItem::verticalId);
    return fields;
}

const ConfigItem::Fields& SpriteCfgItem::GetFields() const {
    static const Fields fields = Fields().Add("name", &SpriteCfgItem::name).Add("resId", &SpriteCfgItem::resId);
    return fields;
}

} // namespace game
