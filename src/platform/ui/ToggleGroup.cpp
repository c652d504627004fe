/*
 * Holds the member list and turns toggles off by writing their flag directly, without going
 * through Toggle::Set. Those loops run over a fresh list from toggles(), so a listener that
 * registers or unregisters a toggle does not disturb them.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace plat {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    const Ref<Toggle> ref(toggle);
    // SetGroup and OnEnable can both register the same toggle, so a second entry is refused.
    if (std::find(m_toggles.begin(), m_toggles.end(), ref) == m_toggles.end()) m_toggles.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    const Ref<Toggle> ref(toggle);
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), ref), m_toggles.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles) {
        // References that no longer resolve are skipped here but stay in the member list.
        if (Toggle* p = t.Get()) out.push_back(p);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : toggles()) {
        if (t == toggle || !t->m_isOn) continue;
        t->m_isOn = false;
        t->ShowState();
        if (notify) t->m_onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : toggles()) {
        if (!t->m_isOn) continue;
        // Toggle::Set would refuse to switch off the last toggle of an active group when
        // allowSwitchOff is false.
        t->m_isOn = false;
        t->ShowState();
        if (notify) t->m_onValueChanged.Invoke(false);
    }
}

} // namespace plat
