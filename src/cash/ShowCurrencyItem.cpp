/*
 * Shows a balance on a prefab whose parts are looked up by name through its PrefabBinder. Whether
 * the user is a cash user, asked anew on each update, picks the icon and the currency symbol. An
 * update sets the figure at once, while a roll waits, counts up by a tween and fires the
 * animator's triggers on the way. A missing binder or part makes the step concerned do nothing.
 */
#include "cash/ShowCurrencyItem.h"

#include "cash/ports/WithdrawServicesPort.h"
#include "framework/PrefabBinder.h"
#include "framework/ports/CountryExchangePort.h"
#include "framework/util/TextExtension.h"
#include "framework/util/UtilNumbers.h"
#include "framework/util/UtilText.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <memory>

namespace game {

namespace {

// Without an installed source a default entry is used, so amounts can be formatted before
// CashPorts::Install or after its Reset.
CountryExchange Exchange() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    return source == nullptr ? CountryExchange{} : source->GetCountryExchange();
}

PrefabBinder* BinderOf(plat::GameObject* object) {
    return object == nullptr ? nullptr : object->GetComponent<PrefabBinder>();
}

void InstallCashComponents() {
    plat::ComponentRegistry::Register<ShowCurrencyItem>("ShowCurrencyItem", {});
}

} // namespace

// Hands over a function rather than registering directly, leaving it to the registry when
// ShowCurrencyItem becomes known by its name.
void RegisterCashComponents() {
    plat::ComponentRegistry::AddInstaller(&InstallCashComponents);
}

// The short-form country gets the unit form, with the symbol put in front here for cash only; for
// others CurrencyFormat is told whether the amount is cash and is asked for 2 decimals.
std::string ShowCurrencyItem::FormatAmount(bool cash, double amount) {
    const CountryExchange exchange = Exchange();
    if (exchange.code == Util::kShortFormCountry)
        return (cash ? exchange.symbol : std::string()) + TextExtension::NumberToUnit(amount);
    return Util::CurrencyFormat(cash, amount, 2);
}

void ShowCurrencyItem::Bind() {
    if (m_bound) return;
    // Set before the lookup, so a prefab without the binder or the canvas is not searched again on
    // later calls.
    m_bound = true;
    if (auto* binder = BinderOf(gameObject())) coinCanvas = binder->GetObj<plat::Canvas>("CoinCanvas");
}

void ShowCurrencyItem::ShowIcons(bool cash) {
    Bind();
    if (auto* own = gameObject()->GetComponent<plat::Canvas>(); own != nullptr && coinCanvas) {
        // A nested canvas needs its override switched on for its own order to count. The order is
        // worked out from the widget's canvas at each call, so a later SetSortingOrder does not
        // move the coin canvas until the icons are shown again.
        coinCanvas->SetOverrideSorting(true);
        coinCanvas->SetSortingOrder(own->sortingOrder() + 50);
    }
    if (auto* binder = BinderOf(gameObject())) {
        binder->SetGameObjectActive("CoinIcon", !cash);
        binder->SetGameObjectActive("CashIcon", cash);
    }
}

void ShowCurrencyItem::SetText(const std::string& text) {
    if (auto* binder = BinderOf(gameObject()))
        if (auto* label = binder->GetObj<plat::Text>("AmountText")) label->SetText(text);
}

std::string ShowCurrencyItem::AmountText() const {
    if (auto* binder = BinderOf(gameObject()))
        if (auto* label = binder->GetObj<plat::Text>("AmountText")) return label->text();
    return {};
}

void ShowCurrencyItem::Trigger(const char* name) {
    if (auto* binder = BinderOf(gameObject()))
        if (auto* animator = binder->GetObj<plat::Animator>("Animator")) animator->SetTrigger(name);
}

void ShowCurrencyItem::UpdateCurrency() {
    const bool cash = CashServices().IsCashUser();
    // Balance takes the number of a reward type, as the cast in FlyReward::Fly shows.
    UpdateCurrency(CashServices().Balance(cash ? 8 : 0));
}

void ShowCurrencyItem::UpdateCurrency(double amount) {
    const bool cash = CashServices().IsCashUser();
    ShowIcons(cash);
    SetText(FormatAmount(cash, amount));
}

void ShowCurrencyItem::RollUpdateCurrency(float startTime, float rollTime, double baseValue, double increaseAmount,
                                          std::function<void()> rollEndAction) {
    const bool cash = CashServices().IsCashUser();
    ShowIcons(cash);
    plat::Ref<ShowCurrencyItem> self(this);
    // Shared by both callbacks so that "add" is triggered once, whichever of them runs first.
    auto started = std::make_shared<bool>(false);
    auto sequence = plat::Tween::NewSequence();
    // An empty tween that only fills the waiting time; the appended roll starts when it ends.
    // Negative times are raised to 0.
    sequence.Insert(0.0f, plat::Tween::Value(self, 0.0f, 0.0f, startTime > 0.0f ? startTime : 0.0f, [](float) {}));
    sequence.Append(plat::Tween::Value(self, 0.0f, 1.0f, rollTime > 0.0f ? rollTime : 0.0f,
                                       [self, started, cash, baseValue, increaseAmount](float v) {
                                           if (!self) return;
                                           if (!*started) {
                                               *started = true;
                                               self->Trigger("add");
                                           }
                                           // v runs evenly from 0 to 1: with a base of 100 and an
                                           // increase of 20, v = 0.5 shows 110.
                                           self->SetText(FormatAmount(cash, baseValue + increaseAmount * v));
                                       })
                        .SetEase(plat::Ease::Linear));
    sequence.OnComplete([self, started, cash, baseValue, increaseAmount, end = std::move(rollEndAction)] {
        if (self) {
            // If the roll ended without a single step, "add" is still fired ahead of "out".
            if (!*started) self->Trigger("add");
            self->Trigger("out");
            const std::string symbol = cash ? Exchange().symbol : std::string();
            // The closing figure is computed from the full increase, not from the last v, and is
            // in unit form for every country, unlike the rolling figures.
            self->SetText(symbol + TextExtension::NumberToUnit(baseValue + increaseAmount));
        }
        // Kept last and outside the check on self: the action may destroy this widget, as
        // FlyReward's does, and it must also run when the widget is already gone.
        if (end) end();
    });
}

void ShowCurrencyItem::SetSortingOrder(int order) {
    if (auto* own = gameObject()->GetComponent<plat::Canvas>()) own->SetSortingOrder(order);
}

void ShowCurrencyItem::RegisterOnClick(std::function<void()> action) {
    if (!action) return;
    // Each call adds one more listener; earlier actions stay and run too.
    if (auto* binder = BinderOf(gameObject()))
        if (auto* button = binder->GetObj<plat::Button>("Btn")) button->onClick().AddListener(std::move(action));
}

void ShowCurrencyItem::Hide() {
    // Only starts the animation; the object is neither deactivated nor destroyed here.
    Trigger("disappear");
}

} // namespace game
