/*
 * Ties each named panel to the sorting order it holds, so that closing the panel also lowers the
 * counter. Opening builds the object under the canvas root, lets the caller's callback supply the
 * panel component, then settles the order, records the entry and shows the panel. Panels and board
 * popups share one set of held orders, from which the counter is recomputed whenever an order is
 * given back. Init has to run first, since new panels are parented to the root it finds.
 */
#include "framework/PanelManager.h"

#include <algorithm>

#include "framework/GameLogger.h"
#include "platform/sys/InstanceHolder.h"

namespace game {

PanelManager& PanelManager::instance() {
    return plat::InstanceHolder<PanelManager>::Get();
}

void PanelManager::Reset() {
    plat::InstanceHolder<PanelManager>::Reset();
}

void PanelManager::Init() {
    plat::GameObject* canvas = plat::GameObject::Find("Canvas");
    m_rootCanvas = plat::Ref<plat::Transform>(canvas ? canvas->transform() : nullptr);
    if (canvas == nullptr) GameLogger::LogError("PanelManager Init Error, no scene object named Canvas");
}

BasePanel* PanelManager::GetPanel(const std::string& panelName) const {
    const auto it = m_panels.find(panelName);
    return it == m_panels.end() ? nullptr : it->second.panel.Get();
}

void PanelManager::DropIfGone(const std::string& panelName) {
    const auto it = m_panels.find(panelName);
    if (it == m_panels.end() || it->second.panel) return;
    // Its object was destroyed behind the manager's back; a dead entry would block the name for good.
    if (it->second.heldOrder) GiveBack(*it->second.heldOrder);
    m_panels.erase(it);
}

BasePanel* PanelManager::Open(const std::optional<std::string>& panelName, int resId, int sortingOrder,
                              const std::function<BasePanel*(plat::GameObject*)>& take) {
    plat::GameObject* obj = ResourceManager::instance().InstantiateGameObject(resId);
    if (obj == nullptr) return nullptr;
    obj->transform()->SetParent(m_rootCanvas.Get(), false);
    // The callback also delivers any arguments, so a panel receives them before Initialize as well
    // as before Show.
    BasePanel* panel = take(obj);
    panel->Initialize(panelName.value_or(std::string()), obj);
    std::optional<int> held;
    // A panel whose prefab controls its order takes none here: its entry holds nothing, and
    // closing it leaves the counter alone.
    if (!panel->prefabCtlSortingOrder) {
        const int order = GetNextSortingOrder(sortingOrder);
        panel->ctlSortingOrder = sortingOrder == 0;
        panel->SetSortingOrder(order);
        held = order;
        // A caller's order counts as held too, so the next screen from the counter opens above it. A panel without
        // a name is never closed through the manager: its order stays held.
        if (!panel->ctlSortingOrder) Hold(order);
    }
    // Recorded before Show, so a lookup by name made while the panel is being shown already finds
    // it.
    if (panelName) m_panels[*panelName] = Entry{plat::Ref<BasePanel>(panel), held};
    panel->Show();
    return panel;
}

void PanelManager::HidePanel(const std::string& panelName) {
    const auto it = m_panels.find(panelName);
    if (it == m_panels.end()) return;
    // Copied out and erased before Hide, so code that Hide reaches sees the name free and the
    // counter already lowered.
    Entry entry = it->second;
    m_panels.erase(it);
    if (entry.heldOrder) GiveBack(*entry.heldOrder);
    if (BasePanel* panel = entry.panel.Get()) panel->Hide();
}

int PanelManager::GetNextSortingOrder(int sortingOrder) {
    if (sortingOrder != 0) return sortingOrder;
    // With the counter at 200 this answers 300 and holds it; a caller's 250 is returned above
    // without being held, which is why Open holds that one itself.
    const int order = curSortingOrder + kSortingStep;
    Hold(order);
    return order;
}

void PanelManager::RefreshCurSortingOrder(int order) {
    GiveBack(order);
}

void PanelManager::Hold(int order) {
    m_heldOrders.insert(order);
    curSortingOrder = std::max(curSortingOrder, order);
}

void PanelManager::GiveBack(int order) {
    // Erasing by iterator removes a single copy. With 500 held twice, the first return leaves the
    // counter at 500; erasing by value would drop both.
    if (const auto it = m_heldOrders.find(order); it != m_heldOrders.end()) m_heldOrders.erase(it);
    // Down to the highest order still held, never below it: a screen closed beneath another leaves the counter
    // where the one above it stands.
    curSortingOrder = m_heldOrders.empty() ? 0 : *m_heldOrders.rbegin();
}

int PanelManager::GetTopSortingOrder() const {
    int top = 0;
    for (const auto& [name, entry] : m_panels) {
        const BasePanel* panel = entry.panel.Get();
        // A panel already marked for destruction no longer counts, even while its entry remains.
        if (panel == nullptr || panel->gameObject() == nullptr || panel->gameObject()->IsDestroyRequested()) continue;
        if (const plat::Canvas* c = panel->canvas.Get()) top = std::max(top, c->sortingOrder());
    }
    return top;
}

void PanelManager::HideAllPanels() {
    // The table is moved out first, so a Hide that calls back into the manager cannot disturb this
    // loop.
    auto panels = std::move(m_panels);
    m_panels.clear();
    for (auto& [name, entry] : panels) {
        // GiveBack is bypassed because it would lower the counter: from 300 it stays at 300 here,
        // and the next counter order is 400 unless an order is given back in between.
        if (entry.heldOrder)
            if (const auto it = m_heldOrders.find(*entry.heldOrder); it != m_heldOrders.end()) m_heldOrders.erase(it);
        if (BasePanel* panel = entry.panel.Get()) panel->Hide();
    }
}

void PanelManager::ShowAllPanelsName() const {
    for (const auto& [name, entry] : m_panels) {
        if (BasePanel* panel = entry.panel.Get()) GameLogger::LogError(panel->gameObject()->name());
    }
}

} // namespace game
