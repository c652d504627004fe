#pragma once
// The payout account dialogs. WithdrawAccountView ("WithdrawAccountView", resource 26) takes the account of a way
// already chosen; WithdrawAccountChoseView ("WithdrawAccountChoseView", resource 42) lets the player choose the
// way among the payout services of the current language and enter the account at once. An account is checked
// against the way's rules before it is stored: a refused one shows the toast "IncorrectAccountFormat" and stores
// nothing. Accounts are stored on the device only and never logged. Main thread only.

#include "cash/TWCurrencyConfig.h"
#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"

#include <functional>

namespace game {

class WithdrawAccountView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "WithdrawAccountView";
    static constexpr int kResId = 26;
    struct Args {
        WithDrawTypes way = WithDrawTypes::CashApp;
        std::function<void(WithDrawTypes)> submit;
    };
    void ReceiveArgs(Args args) {
        withDrawType = args.way;
        SubmitAction = std::move(args.submit);
    }

    static WithdrawAccountView* CreateView(WithDrawTypes way, std::function<void(WithDrawTypes)> submit);

    WithDrawTypes withDrawType = WithDrawTypes::CashApp;
    std::function<void(WithDrawTypes)> SubmitAction;

    void OnShow(plat::GameObject* obj) override;
    // False (and the toast) when the typed account fails the way's rules.
    bool OnSubmit();
    void OnCancel();

private:
    plat::Ref<PrefabBinder> m_binder;
};

class WithdrawAccountChoseView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "WithdrawAccountChoseView";
    static constexpr int kResId = 42;
    // The way of the toggle last changed; kept for the life of the process.
    static inline WithDrawTypes withDrawType = WithDrawTypes::CashApp;

    struct Args {
        std::function<void(WithDrawTypes)> submit;
    };
    void ReceiveArgs(Args args) { SubmitAction = std::move(args.submit); }

    static WithdrawAccountChoseView* CreateView(std::function<void(WithDrawTypes)> submit);

    std::function<void(WithDrawTypes)> SubmitAction;
    const CurrencyLocalization* currencyLocalization = nullptr;

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    bool OnSubmit();
    void OnCancel();

private:
    plat::Ref<PrefabBinder> m_binder;
};

// The account typed into a dialog's "AccountInputField"; empty without one.
std::string TypedAccount(const PrefabBinder& binder);

} // namespace game
