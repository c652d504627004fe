#pragma once
// CanvasScaler: sets how many screen pixels one unit of its root canvas covers. With ScaleWithScreenSize the
// canvas keeps a reference resolution and blends between matching the screen's width (0) and height (1).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace plat {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode);
    // ConstantPixelSize: the fixed scale.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float f);
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float m);
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu);

    // Screen pixels per canvas unit for the present screen.
    float ComputeScaleFactor() const;

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    float m_match = 0.0f;
    float m_referencePixelsPerUnit = 100.0f;
};

} // namespace plat
