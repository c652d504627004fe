#pragma once
// SpriteRenderer: shows one sprite at its object's place, tinted, optionally flipped.

#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

namespace plat {

class SpriteRenderer : public Renderer {
public:
    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    // The sprite's name, or "" when it shows none.
    std::string spriteName() const { return m_sprite ? m_sprite->name : std::string(); }

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    // The world rectangle the sprite covers (position, pivot, world scale; turns are ignored). Empty without a
    // sprite.
    Rect bounds() const;

private:
    SpritePtr m_sprite;
    Color m_color;
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace plat
