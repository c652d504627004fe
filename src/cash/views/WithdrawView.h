#pragma once
// WithdrawView: the cash user's cash-out screen ("WithdrawView", resource 22): the cash balance, the payout account
// bar, the rows of the withdrawal model in force (per-tier rows under CashApp and PayPal tabs, or daily-cash
// rows), a records button with its red point, an instructions overlay and two contact buttons. It is rebuilt from
// stored state at each opening and on "REFRESH_WITHDRAWITEMS". Main thread only.

#include "framework/BasePanel.h"
#include "framework/EventDispatcher.h"
#include "framework/PrefabBinder.h"

#include <string>

namespace game {

class WithdrawAccount;

class WithdrawView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "WithdrawView";
    static constexpr int kResId = 22;
    // The support mail address of the contact buttons (a build setting).
    static inline std::string supportMailAddress = "support@tapblast.invalid";

    double cash = 0.0;
    plat::Ref<WithdrawAccount> withdrawAccount;

    // Brings the per-tier tiers up to date, then opens the screen.
    static WithdrawView* CreateView();

    void OnShow(plat::GameObject* obj) override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    void OnBackClicked();
    void OnContactClicked();
    void OnInfoClicked();
    void OnInstructionsCloseClicked();
    void OnHistoryClicked();
    void RefreshBalance(const EventObjects& objs = {});
    void RefreshWithdrawItems(const EventObjects& objs = {});
    void CheckGuideBack(const EventObjects& objs = {});

private:
    void CreateWithdrawWays();
    void CreateTierItems(const std::string& container, int way);
    // The daily-cash rows; the first row added, or null.
    plat::GameObject* CreateCashTodayItems(bool guide, bool cashOutGuide);
    void ClearChildren(const std::string& container);
    bool DailyCash() const;
    plat::Ref<PrefabBinder> m_binder;
};

} // namespace game
