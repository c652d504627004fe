#pragma once
// The records of the resource tables: "resources" (id -> asset path), "resourcesVertical" (id -> replacement id)
// and "sprite2atlas.bytes" (sprite name -> atlas resource id).

#include "framework/config/ConfigItem.h"

#include <string>

namespace game {

// One row of "resources".
class ResourceConfigItem final : public ConfigItem {
public:
    int id = 0;
    // The asset's path below the game's resource root, with its extension ("UIPrefabs/MainView.prefab").
    std::string editorPath;
    std::string desc;
    // Derived after parsing: the file name of editorPath without folder and extension.
    std::string name;

    std::string GetKey() const override { return std::to_string(id); }
    void OnItemParsed() override;
    // "id = {0},path = {1},description = {2}".
    std::string ToString() const;

protected:
    const Fields& GetFields() const override;
};

// One row of "resourcesVertical".
class ResourceId2VerticalConfigItem final : public ConfigItem {
public:
    int id = 0;
    int verticalId = 0;

    std::string GetKey() const override { return std::to_string(id); }

protected:
    const Fields& GetFields() const override;
};

// One row of "sprite2atlas.bytes".
class SpriteCfgItem final : public ConfigItem {
public:
    std::string name;
    int resId = 0;

    std::string GetKey() const override { return name; }

protected:
    const Fields& GetFields() const override;
};

} // namespace game
