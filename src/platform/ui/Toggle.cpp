/*
 * Ties one on/off flag to a graphic's enabled state and to membership of a group. Clicks and
 * setters meet in Set, which checks the group's rule before switching off, while the group writes
 * the flag directly when it turns a toggle off. Registration follows the enabled state through
 * OnEnable and OnDisable.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace plat {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
    m_group = Ref<ToggleGroup>(group);
    // An inactive toggle only stores the reference here; OnEnable registers it later.
    if (group && IsActive()) {
        group->RegisterToggle(this);
        if (m_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    m_graphic = Ref<Graphic>(g);
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    ToggleGroup* group = m_group.Get();
    const bool groupActive = group && group->isActiveAndEnabled() && IsActive();
    // The last toggle on in a group that must keep one on stays on.
    if (!on && groupActive && !group->allowSwitchOff()) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // Stored before the group and the listeners are called, so whoever reads isOn from there sees
    // the new state.
    m_isOn = on;
    ShowState();
    if (on && groupActive) group->NotifyToggleOn(this, notify);
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) {
        g->RegisterToggle(this);
        // Passing false keeps this silent: a toggle that wakes up on turns the others off without
        // calling their listeners.
        if (m_isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    m_group = map.Remap(m_group);
    m_graphic = map.Remap(m_graphic);
}

} // namespace plat
