#include "cash/views/CashViewUtil.h"

#include "framework/PrefabBinder.h"
#include "framework/ports/CountryExchangePort.h"
#include "match3/data/VelmothManager.h"

#include "platform/ui/Text.h"

namespace game {

CountryExchange CashCountryExchange() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    CountryExchange entry = source == nullptr ? CountryExchange{} : source->GetCountryExchange();
    if (!(entry.exchangeRate > 0.0f)) entry.exchangeRate = 1.0f;
    return entry;
}

int CashLevelCounter() {
    return VelmothManager::instance ? VelmothManager::instance->lastSelectedLevel : 1;
}

plat::GameObject* BoundObject(const PrefabBinder& binder, const std::string& name) {
    plat::Object* obj = binder.GetObj(name);
    if (auto* go = dynamic_cast<plat::GameObject*>(obj)) return go;
    if (auto* c = dynamic_cast<plat::Component*>(obj)) return c->gameObject();
    return nullptr;
}

void SetTextIfBound(const PrefabBinder& binder, const std::string& name, const std::string& text) {
    if (auto* t = dynamic_cast<plat::Text*>(binder.GetObj(name))) t->SetText(text);
}

void SetActiveIfBound(const PrefabBinder& binder, const std::string& name, bool on) {
    if (plat::GameObject* obj = BoundObject(binder, name)) obj->SetActive(on);
}

} // namespace game
