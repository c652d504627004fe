#pragma once
// ShowCurrencyItem: the balance widget. A cash user sees money with the exchange symbol of the player's country,
// a coin user a coin figure; the figure can roll from one amount to another. Bound by name to its template's
// children: "CoinCanvas", "CoinIcon", "CashIcon", "AmountText", "Animator", "Btn". The widget holds no balance of
// its own: UpdateCurrency() reads the value service again. Amounts are double precision so cents survive above
// ten million. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Canvas.h"

#include <functional>
#include <string>

namespace game {

// Adds the cash subsystem's component types ("ShowCurrencyItem") to the template registry. Idempotent.
void RegisterCashComponents();

class ShowCurrencyItem final : public plat::Behaviour {
public:
    // The figure's text for an amount: country code "id": (cash: the symbol) + the K/M/B short form; elsewhere
    // the currency format with two decimals (the symbol for cash only).
    static std::string FormatAmount(bool cash, double amount);

    // Shows the stored balance (cash: reward type 8, coin: 0).
    void UpdateCurrency();
    // Shows `amount` by the same rule.
    void UpdateCurrency(double amount);
    // After `startTime` seconds fires "add" and rolls the figure from baseValue to baseValue + increaseAmount over
    // `rollTime`; then fires "out", shows the short form of the end value and runs `rollEndAction`.
    void RollUpdateCurrency(float startTime, float rollTime, double baseValue, double increaseAmount,
                            std::function<void()> rollEndAction = {});
    void SetSortingOrder(int order);
    void RegisterOnClick(std::function<void()> action);
    // Fires "disappear".
    void Hide();

    // The figure as shown (tests, the UI dump).
    std::string AmountText() const;

    plat::Ref<plat::Canvas> coinCanvas;

private:
    void Bind();
    void ShowIcons(bool cash);
    void SetText(const std::string& text);
    void Trigger(const char* name);
    bool m_bound = false;
};

} // namespace game
