#include "screens/ScreenUtil.h"

#include "framework/TimeUtil.h"
#include "match3/data/GameData.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

#include <fmt/format.h>

namespace game::screens {

PrefabBinder* Binder(const BasePanel& panel) {
    plat::GameObject* obj = panel.panelObj ? panel.panelObj.Get() : panel.gameObject();
    return obj ? obj->GetComponent<PrefabBinder>() : nullptr;
}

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
    if (entry.exchangeRate <= 0.0f) entry.exchangeRate = 1.0f;
    return entry;
}

std::string Today() {
    const plat::DateTime now = TimeUtil::GetRealDateTime();
    return fmt::format("{:04}-{:02}-{:02}", now.Year(), now.Month(), now.Day());
}

} // namespace game::screens
