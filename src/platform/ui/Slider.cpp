/*
 * Keeps one value inside a range and mirrors its fraction in the fill rectangle's right anchor.
 * Pointer input becomes a fraction, then a value, and every change of the value goes through Set,
 * which clamps, stores, updates the fill and lastly notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace plat {

float Slider::Clamp(float v) const {
    // NaN would pass through the clamp and never equal the stored value, so it is replaced by the
    // minimum.
    if (std::isnan(v)) v = m_min;
    v = std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    return m_whole ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    if (next == m_value) return;
    m_value = next;
    UpdateVisuals();
    if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float v) {
    m_min = v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
    // Set returns early when the value still fits, yet its fraction has moved: 5 fills half of 0
    // to 10 but a quarter of 0 to 20.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    m_whole = on;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (m_max == m_min) return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(m_min + (m_max - m_min) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rt) {
    m_fillRect = Ref<RectTransform>(rt);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    if (RectTransform* fill = m_fillRect.Get()) {
        // Only the horizontal anchors are driven; the vertical ones are written back unchanged.
        fill->SetAnchors({0.0f, fill->anchorMin().y}, {normalizedValue(), fill->anchorMax().y});
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsActive() || !IsInteractable()) return;
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    if (!rt) return;
    const Rect r = rt->rect();
    if (r.width <= 0.0f) return;
    const Vector3 local = rt->InverseTransformPoint({screen.x, screen.y, 0.0f});
    SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    SetFromPointer(data.position);
}
void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    m_fillRect = map.Remap(m_fillRect);
}

} // namespace plat
