#pragma once
// PanelManager: opens and closes the game's screens by name, keeps at most one open panel per name and hands
// out sorting orders in steps of 100 from one counter that the board's popups share. The counter stands at the
// highest order still held, so a screen or popup opened later always lies above every one still open, whichever
// closed in between. Main thread only.

#include "framework/BasePanel.h"
#include "framework/Manager.h"
#include "framework/ResourceManager.h"
#include "platform/engine/Transform.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    // Closes the named panel: its order given back, Hide, out of the table. Unknown: nothing.
    void HidePanel(const std::string& panelName);
    // 0 answers one step above the counter and holds that order until it is given back (a panel's by HidePanel, a
    // board popup's by RefreshCurSortingOrder); any other order is answered as it is.
    int GetNextSortingOrder(int sortingOrder);
    // Gives back an order that GetNextSortingOrder(0) answered (a board popup's, when its panel goes); the counter
    // comes down to the highest order still held.
    void RefreshCurSortingOrder(int order);
    // The highest order still held (0 with none), unless HideAllPanels left it higher.
    int GetCurSortingOrder() const { return curSortingOrder; }
    // The highest sorting order among the open panels' own canvases (0 with none).
    int GetTopSortingOrder() const;
    // Hides every open panel and empties the table, giving their orders back; the counter is not rewound.
    void HideAllPanels();
    // The object name of every open panel, to the error log.
    void ShowAllPanelsName() const;

    // The open panel of that name, or null.
    BasePanel* GetPanel(const std::string& panelName) const;
    plat::Transform* rootCanvas() const { return m_rootCanvas.Get(); }

private:
    struct Entry {
        plat::Ref<BasePanel> panel;
        std::optional<int> heldOrder; // the order it holds: from the counter, or a caller's
    };
    // Forgets a recorded panel whose object went without HidePanel (a scene unload), giving back its order.
    void DropIfGone(const std::string& panelName);
    void Hold(int order);
    void GiveBack(int order);
    BasePanel* Open(const std::optional<std::string>& panelName, int resId, int sortingOrder,
                    const std::function<BasePanel*(plat::GameObject*)>& take);

    plat::Ref<plat::Transform> m_rootCanvas;
    int curSortingOrder = 0;
    std::multiset<int> m_heldOrders; // of open panels and board popups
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
