#pragma once
// SettingView: the settings popup: the sound and music switches, the terms of service and privacy policy links,
// and, with the SDK configuration's debug switch on, the mediation debugger. Its closing animation hides it; one
// closing press per showing counts. Main thread only.

#include "framework/BasePanel.h"

namespace game {

class SettingView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "SettingView";
    static constexpr int kResId = 20;
    bool onBtn = false; // the close button was pressed during this showing

    static void CreateView();
    void CloseView();
    void OnShow(plat::GameObject* obj) override;
};

} // namespace game
