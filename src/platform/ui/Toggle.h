#pragma once
// Toggle: an on/off control. A click flips it (while it takes input); a toggle in an active group turns the
// group's other toggles off when it turns on, and a group that does not allow switching off keeps its last
// toggle on. The checkmark graphic is shown exactly while the toggle is on.

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return m_isOn; }
    // Sets the state; the listeners hear of a change.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UIEvent<bool>& onValueChanged() { return m_onValueChanged; }

    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    // The checkmark: enabled while on.
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();

    bool m_isOn = true;
    UIEvent<bool> m_onValueChanged;
    Ref<ToggleGroup> m_group;
    Ref<Graphic> m_graphic;
};

} // namespace plat
