/*
 * Finds the objects behind a panel's bound names and gives the screens values from the SDK, the
 * clock and the term table, with a fallback where the source has none. A bound entry may be an
 * object or a component, and BoundObject reduces both to the object, which SetBoundActive then
 * switches.
 */
#include "screens/ScreenUtil.h"

#include "framework/TimeUtil.h"
#include "match3/data/GameData.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"
#include "platform/sys/Localization.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

namespace game::screens {

// The panel's root object wins when it is set; otherwise the object carrying the panel component
// is searched.
PrefabBinder* Binder(const BasePanel& panel) {
    plat::GameObject* obj = panel.panelObj ? panel.panelObj.Get() : panel.gameObject();
    return obj ? obj->GetComponent<PrefabBinder>() : nullptr;
}

// An unbound name gives null, which fails both casts and reaches the last return.
plat::GameObject* BoundObject(const PrefabBinder& binder, const std::string& name) {
    plat::Object* bound = binder.GetObj(name);
    if (auto* obj = dynamic_cast<plat::GameObject*>(bound)) return obj;
    if (auto* component = dynamic_cast<plat::Component*>(bound)) return component->gameObject();
    return nullptr;
}

void SetBoundActive(const PrefabBinder& binder, const std::string& name, bool active) {
    if (plat::GameObject* obj = BoundObject(binder, name)) {
        obj->SetActive(active);
    } else {
        binder.SetGameObjectActive(name, active); // logs the missing name
    }
}

bool IsRewardUser() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    return user != nullptr && user->reward();
}

int LevelCounter() {
    return GameData::CurrentLevelNumber();
}

Oriel::CountryExchange CountryExchangeEntry() {
    Oriel::CountryExchange entry = Tarnwick::SDK::GetCountryExchange();
    // Only the local copy is changed: a rate of 0 becomes 1, the other members stay as reported.
    if (entry.exchangeRate <= 0.0f) entry.exchangeRate = 1.0f;
    return entry;
}

std::string Today() {
    const plat::DateTime now = TimeUtil::GetRealDateTime();
    // Zero padding keeps the width fixed, so 7 March 2025 gives "2025-03-07" and such texts sort
    // in date order.
    return fmt::format("{:04}-{:02}-{:02}", now.Year(), now.Month(), now.Day());
}

void AddEnglishTerms() {
    // {0}, {1}, ... are the arguments the screens put in.
    static const std::pair<const char*, const char*> kTerms[] = {
        {"WithdrawQueue", "{0} people are in the queue, {1} of them ahead of you. Pass level {2} to move up."},
        {"WithdrawTaskLevel", "Reach level {0} within {1} to cash out."},
        {"CashTodayExtraRewardTask", "Pass {0} levels before the payout to multiply this cash by {1}."},
        {"CashTodayWitoutExtraRewardTask", "This cash can be withdrawn once its day is over."},
        {"CashTodayWithDrawTask", "To cash out, {0} {1} {2}."},
        {"CashTodayGuideTips2", "Tap here to cash out today's cash."},
        {"PraiseGuidance", "Thank you! Tell us what would make the game better."},
        {"IncorrectAccountFormat", "That account does not look right: check it and try again."},
    };
    std::map<std::string, std::string> missing;
    for (const auto& [term, text] : kTerms)
        if (plat::Localization::Translate(term) == term) missing.emplace(term, text);
    // Without a table of the player's language the English text stands in for it, not the term's name.
    const std::string code = plat::Localization::CurrentLanguageCode();
    // "en-US" is filed under "en"; a code without a hyphen is used whole, because substr then runs
    // to the end.
    plat::Localization::AddTerms(code.substr(0, code.find('-')), std::move(missing));
}

} // namespace game::screens
