/*
 * Gives the cash rows and screens tolerant access to ports, localised terms and bound template
 * children. Missing ports yield defaults, and the setters look a name up in the binder and do
 * nothing when it is unbound or of another type, so one caller can serve templates with different
 * children.
 */
#include "cash/views/CashViewUtil.h"

#include "cash/views/WithDrawSprites.h"
#include "framework/PrefabBinder.h"
#include "framework/SpriteManager.h"
#include "framework/ports/CountryExchangePort.h"
#include "match3/data/VelmothManager.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/args.h>
#include <fmt/format.h>

namespace game {

CountryExchange CashCountryExchange() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    CountryExchange entry = source == nullptr ? CountryExchange{} : source->GetCountryExchange();
    // Written as a negated "greater than" so that NaN is replaced too: a comparison with NaN is
    // false, whereas "<= 0" would let it through.
    if (!(entry.exchangeRate > 0.0f)) entry.exchangeRate = 1.0f;
    return entry;
}

std::string FormatTerm(const std::string& term, const std::vector<std::string>& args) {
    const std::string text = plat::Localization::Translate(term);
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& a : args) store.push_back(a);
    try {
        // The arguments are strings, so a numeric specifier such as "{0:d}" in a translation
        // throws, as does an index beyond the arguments. The caller then gets the translated text
        // with its placeholders, not the key.
        return fmt::vformat(text, store);
    } catch (const fmt::format_error& e) {
        plat::Log::Error("the text of term \"" + term + "\" does not format: " + e.what());
        return text;
    }
}

std::string DecimalText(float value) {
    return fmt::format("{}", value);
}

bool GetGuideFlag(WithdrawGuideFlag flag) {
    const GuideFlagsPort* port = GuideFlags::Get();
    return port != nullptr && port->IsComplete(flag);
}

void SetGuideFlag(WithdrawGuideFlag flag) {
    if (GuideFlagsPort* port = GuideFlags::Get()) port->SetComplete(flag, true);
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

void SetSliderIfBound(const PrefabBinder& binder, const std::string& name, double value) {
    if (auto* slider = dynamic_cast<plat::Slider*>(binder.GetObj(name)))
        slider->SetValueWithoutNotify(static_cast<float>(value));
}

void ShowWayToggleSprite(const PrefabBinder& binder, const std::string& name, int way) {
    auto* image = dynamic_cast<plat::Image*>(binder.GetObj(name));
    if (image == nullptr) return;
    // The sign is tested before the cast, so -1 never reaches the sprite lookup. Without a sprite
    // the image is cleared, so a reused row does not keep its former picture.
    const auto sprite =
        way < 0 ? std::nullopt : WithDrawSprites::GetWithDrawToggleSprite(static_cast<WithDrawTypes>(way));
    if (sprite) {
        SpriteManager::instance().SetSprite(image, *sprite);
    } else {
        image->SetSprite(nullptr);
    }
}

void SetActiveIfBound(const PrefabBinder& binder, const std::string& name, bool on) {
    if (plat::GameObject* obj = BoundObject(binder, name)) obj->SetActive(on);
}

} // namespace game
