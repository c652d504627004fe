#pragma once
// Slider: a value between minValue and maxValue (whole numbers when set), shown by a fill rectangle that spans
// the normalised value from the left. Dragging sets the value from the pointer's place along the slider.

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue() const { return m_min; }
    void SetMinValue(float v);
    float maxValue() const { return m_max; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_whole; }
    void SetWholeNumbers(bool on);
    float value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_whole = false;
    float m_value = 0.0f;
    UIEvent<float> m_onValueChanged;
    Ref<RectTransform> m_fillRect;
};

} // namespace plat
