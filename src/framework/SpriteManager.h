#pragma once
// SpriteManager: finds sprites by name through "sprite2atlas.bytes", which names the atlas resource that holds
// each one. Main thread only.

#include "framework/ResourceConfigItem.h"
#include "framework/config/ConfigFile.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <string>

namespace plat {
class Image;
class Button;
class RawImage;
} // namespace plat

namespace game {

// The parsed "sprite2atlas.bytes" table.
class SpriteCfg {
public:
    explicit SpriteCfg(std::string_view file) : m_file(file) {}
    const SpriteCfgItem* GetItem(const std::string& name) const { return m_file.GetItem(name); }

private:
    ConfigFile<SpriteCfgItem> m_file;
};

class SpriteManager {
public:
    static SpriteManager& instance();
    static void Reset();

    // Reads "sprite2atlas.bytes" (once, at start-up).
    void Init();

    // The sprite of that name from its atlas; null with "SpriteManager GetSprite Error, null == cfgItem, name: "
    // (no table row) or "SpriteManager GetSprite Error, null == atlas, name: " (atlas not loadable) at error level,
    // and null without a log when the atlas lacks the sprite.
    plat::SpritePtr GetSprite(const std::string& spriteName) const;
    // The image's sprite becomes GetSprite(spriteName), so an unknown name leaves it without one.
    void SetSprite(plat::Image* image, const std::string& spriteName) const;
    void SetSprite(plat::Button* button, const std::string& spriteName) const;
    // When found, the raw image shows a new texture cut from the sprite's rectangle (whole pixels).
    void SetSprite(plat::RawImage* rawImage, const std::string& spriteName) const;

private:
    std::unique_ptr<SpriteCfg> m_cfg;
};

} // namespace game
