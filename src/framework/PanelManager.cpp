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
    if (it->second.ctlSortingOrder) curSortingOrder -= kSortingStep;
    m_panels.erase(it);
}

BasePanel* PanelManager::Open(const std::optional<std::string>& panelName, int resId, int sortingOrder,
                              const std::function<BasePanel*(plat::GameObject*)>& take) {
    plat::GameObject* obj = ResourceManager::instance().InstantiateGameObject(resId);
    if (obj == nullptr) return nullptr;
    obj->transform()->SetParent(m_rootCanvas.Get(), false);
    BasePanel* panel = take(obj);
    panel->Initialize(panelName.value_or(std::string()), obj);
    if (!panel->prefabCtlSortingOrder) {
        const int order = GetNextSortingOrder(sortingOrder);
        panel->ctlSortingOrder = sortingOrder == 0;
        panel->SetSortingOrder(order);
    }
    if (panelName) m_panels[*panelName] = Entry{plat::Ref<BasePanel>(panel), panel->ctlSortingOrder};
    panel->Show();
    return panel;
}

void PanelManager::HidePanel(const std::string& panelName) {
    const auto it = m_panels.find(panelName);
    if (it == m_panels.end()) return;
    Entry entry = it->second;
    m_panels.erase(it);
    if (entry.ctlSortingOrder) curSortingOrder -= kSortingStep;
    if (BasePanel* panel = entry.panel.Get()) panel->Hide();
}

int PanelManager::GetNextSortingOrder(int sortingOrder) {
    if (sortingOrder != 0) return sortingOrder;
    curSortingOrder += kSortingStep;
    return curSortingOrder;
}

int PanelManager::GetTopSortingOrder() const {
    int top = 0;
    for (const auto& [name, entry] : m_panels) {
        const BasePanel* panel = entry.panel.Get();
        if (panel == nullptr || panel->gameObject() == nullptr || panel->gameObject()->IsDestroyRequested()) continue;
        if (const plat::Canvas* c = panel->canvas.Get()) top = std::max(top, c->sortingOrder());
    }
    return top;
}

void PanelManager::HideAllPanels() {
    auto panels = std::move(m_panels);
    m_panels.clear();
    for (auto& [name, entry] : panels) {
        if (BasePanel* panel = entry.panel.Get()) panel->Hide();
    }
}

void PanelManager::ShowAllPanelsName() const {
    for (const auto& [name, entry] : m_panels) {
        if (BasePanel* panel = entry.panel.Get()) GameLogger::LogError(panel->gameObject()->name());
    }
}

} // namespace game
