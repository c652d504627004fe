#pragma once
// BoosterUnlockView: a notice shown once on the main view ("BoosterUnlockView", resource 31); both of its
// buttons close it. Main thread only.

#include "framework/BasePanel.h"

namespace game {

class BoosterUnlockView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "BoosterUnlockView";
    static constexpr int kResId = 31;

    static BoosterUnlockView* CreateView();
    void OnShow(plat::GameObject* obj) override;
};

} // namespace game
