#pragma once
// PropUnlockView: the prop unlock panel ("PropUnlockView", resource 45) that introduces a prop on the main view
// at its unlock level. Both buttons start the level ("ENTER_GAME") and close the panel; the props themselves are
// given at the end of the in-level prop guide. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Types.h"

namespace game {

class PropUnlockView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "PropUnlockView";
    static constexpr int kResId = 45;

    struct Args {
        PropType propType = PropType::Shovel;
    };
    void ReceiveArgs(Args args) { propType = args.propType; }

    static PropUnlockView* CreateView(PropType type);

    void OnShow(plat::GameObject* obj) override;
    void OnButton();

    // The prop introduced.
    PropType propType = PropType::Shovel;
    int initialPropCount = 0;

private:
    bool m_done = false;
};

} // namespace game
