/*
 * Builds sprites that fill their own texture and derives texture coordinates and scene size from
 * the pixel fields.
 */
#include "platform/engine/Sprite.h"

namespace plat {

std::shared_ptr<Sprite> Sprite::Create(std::string name, float width, float height, float pixelsPerUnit,
                                       Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = s->name;
    s->textureSize = {width, height};
    s->rect = Rect(0.0f, 0.0f, width, height);
    // Zero would make worldSize divide by zero and a negative value would turn it negative, so 100
    // is used.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->border = border;
    return s;
}

Vector4 Sprite::outerUV() const {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    return {rect.xMin() / textureSize.x, rect.yMin() / textureSize.y, rect.xMax() / textureSize.x,
            rect.yMax() / textureSize.y};
}

// The border shrinks the rectangle from each side: in a 100 pixel wide texture, 10 left and 20
// right give u from 0.1 to 0.8.
Vector4 Sprite::innerUV() const {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    return {(rect.xMin() + border.x) / textureSize.x, (rect.yMin() + border.y) / textureSize.y,
            (rect.xMax() - border.z) / textureSize.x, (rect.yMax() - border.w) / textureSize.y};
}

Vector2 Sprite::worldSize() const {
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

} // namespace plat
