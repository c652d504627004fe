#pragma once
// The screens around the withdraw screen. WithdrawRecordView ("WithdrawRecordView", resource 27) lists the
// withdrawals that have entered the payout queue, in either model, with an empty-state text. WithdrawGuideView
// ("WithdrawGuideView", resource 43) introduces cash-out to a new cash user with the card pictures of the first
// two payout services and runs its action when it closes. Both are rebuilt at each opening. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"

#include <functional>

namespace game {

class WithdrawRecordView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "WithdrawRecordView";
    static constexpr int kResId = 27;

    static WithdrawRecordView* CreateView();
    void OnShow(plat::GameObject* obj) override;
    // How many rows the opening added.
    int rows = 0;
};

class WithdrawGuideView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "WithdrawGuideView";
    static constexpr int kResId = 43;

    static WithdrawGuideView* CreateView(std::function<void()> cb);
    std::function<void()> cb;

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void OnClose();
};

} // namespace game
