#pragma once
// SpriteAtlas: a packed atlas as a list of its sprites. The headless build has no pixels: each sprite is its
// name, its rectangle in the atlas texture, its nine-slice border and its pixels per unit, which is all that
// layout, meshes and native sizes read.
//
//   {"texture": [1024, 1024], "sprites": [{"name": "btn_green", "rect": [0, 0, 200, 80],
//                                          "border": [20, 20, 20, 20], "pixelsPerUnit": 100}]}

#include "platform/assets/Asset.h"
#include "platform/engine/Sprite.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class SpriteAtlas final : public Asset {
public:
    static std::shared_ptr<SpriteAtlas> Parse(std::string path, std::string_view json, std::string& error);

    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    const std::vector<SpritePtr>& sprites() const { return m_sprites; }
    // The sprite of that name, or null. Sprites are shared: every call answers the same one.
    SpritePtr GetSprite(std::string_view spriteName) const;
    // Texture size in pixels.
    float textureWidth() const { return m_width; }
    float textureHeight() const { return m_height; }

private:
    SpriteAtlas(std::string path) : Asset(std::move(path), AssetKind::SpriteAtlas) {}

    std::vector<SpritePtr> m_sprites;
    std::unordered_map<std::string, size_t> m_byName;
    float m_width = 0;
    float m_height = 0;
};

} // namespace plat
