#pragma once
// Sprite: a named picture inside a texture (an atlas page), with the data that UI images and sprite renderers
// read: its size in pixels, pixels per unit, pivot and nine-slice border. Sprites are shared, immutable values;
// nothing is drawn headless.

#include "platform/engine/Math.h"
#include "platform/engine/Rect.h"

#include <memory>
#include <optional>
#include <string>

namespace plat {

class Sprite {
public:
    // A sprite of `width` x `height` pixels that fills its own texture.
    static std::shared_ptr<Sprite> Create(std::string name, float width, float height, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});

    std::string name;
    // The texture (atlas) it lives in, and that texture's size in pixels.
    std::string texture;
    Vector2 textureSize;
    // Where the sprite sits in its texture, in pixels.
    Rect rect;
    // The pivot as a fraction of the size (0.5, 0.5 is the centre).
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border;
    // The picture's main colour, where its atlas names one: what a view that draws no pixels (the terminal)
    // shows it as, tinted by the image's colour.
    std::optional<Color> colour;

    // Texture coordinates of the whole sprite and of its inner (border-free) part: uMin, vMin, uMax, vMax.
    Vector4 outerUV() const;
    Vector4 innerUV() const;
    bool hasBorder() const { return border.x != 0.0f || border.y != 0.0f || border.z != 0.0f || border.w != 0.0f; }
    // The size in scene units (pixels / pixels per unit).
    Vector2 worldSize() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace plat
