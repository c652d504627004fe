#pragma once
// BoosterAwardPopupView: the banner that announces the boosters awarded for the moves left ("BoosterAwardPopup",
// resource 19). A panel with no behaviour of its own. Main thread only.

#include "framework/BasePanel.h"

namespace game {

class BoosterAwardPopupView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "BoosterAwardPopup";
    static constexpr int kResId = 19;

    static BoosterAwardPopupView* CreateView();
    static void HideView();
};

} // namespace game
