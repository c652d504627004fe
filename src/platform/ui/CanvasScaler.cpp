#include "platform/ui/CanvasScaler.h"

#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace plat {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    m_mode = mode;
    Changed();
}
void CanvasScaler::SetScaleFactor(float f) {
    m_scaleFactor = f > 0.0f ? f : 1.0f;
    Changed();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
    m_referenceResolution = r;
    Changed();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
    m_match = std::clamp(m, 0.0f, 1.0f);
    Changed();
}
void CanvasScaler::SetReferencePixelsPerUnit(float ppu) {
    m_referencePixelsPerUnit = ppu > 0.0f ? ppu : 100.0f;
    Changed();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
    // A zero reference size would divide by zero; such a scaler leaves the canvas at one pixel per unit.
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f) return 1.0f;
    // Blend in log space so that halving and doubling weigh the same.
    const float w = std::log2(static_cast<float>(Screen::width()) / m_referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / m_referenceResolution.y);
    return std::exp2(w + (h - w) * m_match);
}

void CanvasScaler::Changed() {
    if (!gameObject()) return;
    if (auto* canvas = GetComponent<Canvas>()) canvas->RefreshRoot();
}

} // namespace plat
