#pragma once
// PanelManager: opens and closes the game's screens by name, keeps at most one open panel per name and hands
// out sorting orders in steps of 100 from one counter that the board's popups share. Main thread only.

#include "framework/BasePanel.h"
#include "framework/Manager.h"
#include "framework/ResourceManager.h"
#include "platform/engine/Transform.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

// A panel that takes arguments declares its `Args` and receives them in `ReceiveArgs`, which runs before its show.
template <class T>
concept PanelWithArgs = std::is_base_of_v<BasePanel, T> && requires(T& panel, typename T::Args args) {
    panel.ReceiveArgs(std::move(args));
};

class PanelManager final : public Manager {
public:
    static constexpr int kSortingStep = 100;

    static PanelManager& instance();
    static void Reset();

    // Takes the transform of the scene object named "Canvas" as the root of every panel.
    void Init();

    // The open panel of that name when it is a T (null when it is another screen class), else a new panel from
    // resource `resId` under the root, initialised, ordered, recorded and shown. Null when the template cannot
    // be instantiated (nothing recorded, the counter unmoved). A panel opened without a name is not recorded.
    template <class T> T* ShowPanel(const std::optional<std::string>& panelName, int resId, int sortingOrder);
    BasePanel* ShowPanel(const std::optional<std::string>& panelName, int resId, int sortingOrder) {
        return ShowPanel<BasePanel>(panelName, resId, sortingOrder);
    }
    // The same, with the panel's arguments: a new panel receives them before its show; the open panel of that name
    // receives them in place (it is not shown again), so it goes on with the latest ones.
    template <PanelWithArgs T>
    T* ShowPanel(const std::optional<std::string>& panelName, int resId, int sortingOrder, typename T::Args args);
    // Closes the named panel: the order step back when it took one, Hide, out of the table. Unknown: nothing.
    void HidePanel(const std::string& panelName);
    // 0 advances the counter by 100 and answers it; any other order is answered as it is.
    int GetNextSortingOrder(int sortingOrder);
    // The counter goes back by 100.
    void RefreshCurSortingOrder() { curSortingOrder -= kSortingStep; }
    int GetCurSortingOrder() const { return curSortingOrder; }
    // The highest sorting order among the open panels' own canvases (0 with none): a screen that must cover
    // whatever is open asks for one step above it, since steps given back by closed panels can leave the counter
    // below a panel still open.
    int GetTopSortingOrder() const;
    // Hides every open panel and empties the table; the counter is not rewound.
    void HideAllPanels();
    // The object name of every open panel, to the error log.
    void ShowAllPanelsName() const;

    // The open panel of that name, or null.
    BasePanel* GetPanel(const std::string& panelName) const;
    plat::Transform* rootCanvas() const { return m_rootCanvas.Get(); }

private:
    struct Entry {
        plat::Ref<BasePanel> panel;
        bool ctlSortingOrder = false;
    };
    // Forgets a recorded panel whose object went without HidePanel (a scene unload), giving back its step.
    void DropIfGone(const std::string& panelName);
    BasePanel* Open(const std::optional<std::string>& panelName, int resId, int sortingOrder,
                    const std::function<BasePanel*(plat::GameObject*)>& take);

    plat::Ref<plat::Transform> m_rootCanvas;
    int curSortingOrder = 0;
    std::map<std::string, Entry> m_panels;
};

template <class T>
T* PanelManager::ShowPanel(const std::optional<std::string>& panelName, int resId, int sortingOrder) {
    static_assert(std::is_base_of_v<BasePanel, T>, "panels derive from BasePanel");
    if (panelName) {
        DropIfGone(*panelName);
        if (BasePanel* open = GetPanel(*panelName)) return dynamic_cast<T*>(open);
    }
    BasePanel* opened = Open(panelName, resId, sortingOrder, [](plat::GameObject* obj) -> BasePanel* {
        T* panel = obj->GetComponent<T>();
        return panel ? panel : obj->AddComponent<T>();
    });
    return static_cast<T*>(opened);
}

template <PanelWithArgs T>
T* PanelManager::ShowPanel(const std::optional<std::string>& panelName, int resId, int sortingOrder,
                           typename T::Args args) {
    if (panelName) {
        DropIfGone(*panelName);
        if (BasePanel* open = GetPanel(*panelName)) {
            T* panel = dynamic_cast<T*>(open);
            if (panel != nullptr) panel->ReceiveArgs(std::move(args));
            return panel;
        }
    }
    BasePanel* opened = Open(panelName, resId, sortingOrder, [&args](plat::GameObject* obj) -> BasePanel* {
        T* panel = obj->GetComponent<T>();
        if (panel == nullptr) panel = obj->AddComponent<T>();
        panel->ReceiveArgs(std::move(args));
        return panel;
    });
    return static_cast<T*>(opened);
}

} // namespace game
