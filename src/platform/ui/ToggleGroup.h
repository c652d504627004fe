#pragma once
// ToggleGroup: at most one of its toggles is on; with allowSwitchOff false, exactly one once any is.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace plat {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    // A copy starts without members: the copied toggles join it when they wake.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), m_allowSwitchOff(other.m_allowSwitchOff) {}

    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_allowSwitchOff = on; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other member off (their listeners hear of it when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every member off, also when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    std::vector<Toggle*> toggles() const;

private:
    bool m_allowSwitchOff = false;
    std::vector<Ref<Toggle>> m_toggles;
};

} // namespace plat
