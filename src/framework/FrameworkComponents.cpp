/*
 * Makes the framework's component types known to the template registry by handing it an installer
 * that registers the readers and sets the sprite lookup. The installer then brings in the helper
 * and effect components. Binder references are filled in by deferred steps, after their slots
 * exist.
 */
#include "framework/FrameworkComponents.h"

#include "framework/BasePanel.h"
#include "framework/Popup.h"
#include "framework/PrefabBinder.h"
#include "framework/SpriteManager.h"
#include "framework/fx/FxComponents.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/EngineReaders.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

void ReadBinder(PrefabBinder& binder, const plat::Json& p, plat::TemplateContext& ctx) {
    const auto items = p.find("items");
    if (items == p.end()) return;
    plat::Ref<PrefabBinder> self(&binder);
    for (const auto& item : *items) {
        // Both keys are required: at() throws when "name" or "obj" is missing.
        const std::string name = item.at("name").get<std::string>();
        const plat::Json ref = item.at("obj");
        // Slots are made now, in authored order, so the first match stays first whatever resolves.
        const size_t slot = binder.items.size();
        binder.items.push_back({name, nullptr});
        // The index still finds the slot after later items are appended. `ctx` is captured by
        // reference, so it must outlive its deferred steps.
        ctx.Defer([self, slot, ref, &ctx] {
            if (self) self->items[slot].obj = plat::Ref<plat::Object>(ctx.Resolve(ref));
        });
    }
}

void Install() {
    plat::ComponentRegistry::Register<PrefabBinder>("PrefabBinder", ReadBinder);
    plat::ComponentRegistry::Register<BasePanel>("BasePanel", {});
    plat::ComponentRegistry::Register<Popup>("Popup", {});
    plat::SetTemplateSpriteResolver([](const std::string& name) { return SpriteManager::instance().GetSprite(name); });
    RegisterFrameworkHelpers();
    RegisterFxComponents();
}

} // namespace

void RegisterFrameworkComponents() {
    plat::ComponentRegistry::AddInstaller(&Install);
}

} // namespace game
