#pragma once
// RawImage: a UI graphic that shows a texture (by name) or a part of it (uvRect), as one quad.

#include "platform/ui/Graphic.h"

#include <string>

namespace plat {

class RawImage : public Graphic {
public:
    const std::string& texture() const { return m_texture; }
    void SetTexture(std::string name);
    // The part of the texture shown, in texture coordinates.
    Rect uvRect() const { return m_uvRect; }
    void SetUvRect(Rect r);
    // The texture's size in pixels, as its owner set it (SetNativeSize uses it).
    Vector2 textureSize() const { return m_textureSize; }
    void SetTextureSize(Vector2 size) { m_textureSize = size; }
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(UIMesh& triangles) const override;

private:
    std::string m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Vector2 m_textureSize;
};

} // namespace plat
