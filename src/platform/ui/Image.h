#pragma once
// Image: a UI graphic that shows a sprite, whole (Simple), as a nine-slice (Sliced), repeated (Tiled) or in part
// (Filled: a bar or a pie, by fill method, origin and amount). Its mesh is a triangle list in the element's own
// space; texture coordinates follow the sprite's place in its texture.

#include "platform/engine/Sprite.h"
#include "platform/ui/Graphic.h"

namespace plat {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins by method (the int value of fillOrigin).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite);
    // A sprite shown instead of `sprite` while set (frame animations).
    const SpritePtr& overrideSprite() const { return m_override; }
    void SetOverrideSprite(SpritePtr sprite);
    // The sprite in force: the override, else the sprite.
    const SpritePtr& activeSprite() const { return m_override ? m_override : m_sprite; }

    Type type() const { return m_type; }
    void SetType(Type t);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    // In [0, 1]; values outside are clamped.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on);
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool on);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    float pixelsPerUnitMultiplier() const { return m_ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m);

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference pixels per unit.
    float pixelsPerUnit() const;
    // The same times pixelsPerUnitMultiplier (sliced borders and tile sizes use it).
    float multipliedPixelsPerUnit() const { return pixelsPerUnit() * m_ppuMultiplier; }
    // The sprite's size in canvas units; anchors collapse to the minimum anchor and the size becomes it.
    void SetNativeSize() override;
    // The border of the active sprite in canvas units, shrunk on each axis that is too small for it.
    Vector4 GetAdjustedBorders(Rect rect) const;

protected:
    void OnPopulateMesh(UIMesh& triangles) const override;

private:
    void GenerateSimple(UIMesh& t) const;
    void GenerateSliced(UIMesh& t) const;
    void GenerateTiled(UIMesh& t) const;
    void GenerateFilled(UIMesh& t) const;
    Rect DrawingRect() const;

    SpritePtr m_sprite;
    SpritePtr m_override;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
    float m_ppuMultiplier = 1.0f;
};

} // namespace plat
