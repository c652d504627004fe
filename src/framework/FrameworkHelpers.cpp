// Template readers of the framework's adapters, UI helpers and tracking components.

#include "framework/FrameworkComponents.h"
#include "framework/adapt/Adapters.h"
#include "framework/util/EventTriggerListener.h"
#include "framework/util/Localize.h"
#include "framework/util/Mirror.h"
#include "framework/util/TrackComponents.h"
#include "framework/util/UGUIAnimation.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/EngineReaders.h"
#include "platform/assets/JsonRead.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

namespace jr = plat::json_read;
using plat::Json;
using plat::TemplateContext;

// Reads "landscape" and "portrait" into the adapter's two records; an absent one stays missing.
template <class C, class T, class F> void ReadConfigs(AdaptBase<C, T>& adapter, const Json& p, F read) {
    // emplace() makes a fresh record before `read` fills it, so "landscape": {} gives a record of
    // defaults while leaving the key out gives no record. The two orientations are read
    // independently; neither falls back to the other here.
    if (const auto it = p.find("landscape"); it != p.end()) read(adapter.LandscapeConfig.emplace(), *it);
    if (const auto it = p.find("portrait"); it != p.end()) read(adapter.PortraitConfig.emplace(), *it);
}

void ReadRectConfig(RectTransformAdaptConfig& c, const Json& p) {
    jr::Get(p, "useIsActive", c.useIsActive);
    jr::Get(p, "isActive", c.isActive);
    jr::Vec2(p, "anchorMin", c.anchorMin);
    jr::Vec2(p, "anchorMax", c.anchorMax);
    jr::Vec2(p, "sizeDelta", c.sizeDelta);
    jr::Vec3(p, "localPosition", c.localPosition);
    jr::Vec3(p, "anchoredPosition", c.anchoredPosition);
    // Must follow the read, which writes all three parts: an authored 10, 20, 5 ends as 10, 20, 0.
    c.anchoredPosition.z = 0.0f;
    jr::Vec3(p, "localEulerAngles", c.localEulerAngles);
    jr::Vec3(p, "localScale", c.localScale);
    jr::Vec2(p, "pivot", c.pivot);
}

// This record has `updateApply` where the rect record has `useIsActive`; a "useIsActive" key in a
// TransformAdapt template is not read.
void ReadTransformConfig(TransformAdaptConfig& c, const Json& p) {
    jr::Get(p, "updateApply", c.updateApply);
    jr::Get(p, "isActive", c.isActive);
    jr::Vec3(p, "localPosition", c.localPosition);
    jr::Vec3(p, "localEulerAngles", c.localEulerAngles);
    jr::Vec3(p, "localScale", c.localScale);
}

void ReadGridConfig(GridLayoutGroupAdaptConfig& c, const Json& p) {
    if (const auto it = p.find("padding"); it != p.end()) {
        // The four numbers are taken by position, in the order of RectOffset's own fields. at()
        // throws when there are fewer than four, and a fifth is ignored.
        c.padding =
            plat::RectOffset{it->at(0).get<int>(), it->at(1).get<int>(), it->at(2).get<int>(), it->at(3).get<int>()};
    }
    jr::Vec2(p, "cellSize", c.cellSize);
    jr::Vec2(p, "spacing", c.spacing);
    // The enum settings are authored as integers and cast unchanged, so renumbering one of these
    // enums changes the meaning of existing templates. The contains() test has to come first: `p`
    // is const, and operator[] on a const JSON object requires the key to exist.
    if (p.contains("startCorner"))
        c.startCorner = static_cast<plat::GridLayoutGroup::Corner>(p["startCorner"].get<int>());
    if (p.contains("startAxis")) c.startAxis = static_cast<plat::GridLayoutGroup::Axis>(p["startAxis"].get<int>());
    if (p.contains("childAlignment")) c.childAlignment = static_cast<plat::TextAnchor>(p["childAlignment"].get<int>());
    if (p.contains("constraint")) {
        c.constraint = static_cast<plat::GridLayoutGroup::Constraint>(p["constraint"].get<int>());
    }
    jr::Get(p, "constraintCount", c.constraintCount);
}

// The quoted names are the keys by which templates ask for a component. Renaming a C++ class must
// leave its string alone, or templates that use the old name no longer match.
void Install() {
    plat::ComponentRegistry::Register<AdaptManager>("AdaptManager", {});
    // ReadConfigs deduces the record type from the adapter's AdaptBase, so the reader passed to it
    // must accept that adapter's own config type.
    plat::ComponentRegistry::Register<RectTransformAdapt>(
        "RectTransformAdapt",
        [](RectTransformAdapt& a, const Json& p, TemplateContext&) { ReadConfigs(a, p, ReadRectConfig); });
    plat::ComponentRegistry::Register<TransformAdapt>(
        "TransformAdapt",
        [](TransformAdapt& a, const Json& p, TemplateContext&) { ReadConfigs(a, p, ReadTransformConfig); });
    plat::ComponentRegistry::Register<GridLayoutGroupAdapt>(
        "GridLayoutGroupAdapt",
        [](GridLayoutGroupAdapt& a, const Json& p, TemplateContext&) { ReadConfigs(a, p, ReadGridConfig); });
    plat::ComponentRegistry::Register<ScrollRectAdapt>("ScrollRectAdapt",
                                                       [](ScrollRectAdapt& a, const Json& p, TemplateContext&) {
                                                           // ReadConfigs runs this once per orientation
                                                           // present, so both orientations accept the same
                                                           // keys.
                                                           ReadConfigs(a, p, [](ScrollRectConfig& c, const Json& j) {
                                                               jr::Get(j, "vertical", c.vertical);
                                                               jr::Get(j, "horizontal", c.horizontal);
                                                           });
                                                       });
    plat::ComponentRegistry::Register<AnimatorAdapt>("AnimatorAdapt",
                                                     [](AnimatorAdapt& a, const Json& p, TemplateContext&) {
                                                         ReadConfigs(a, p, [](AnimatorAdaptConfig& c, const Json& j) {
                                                             jr::Get(j, "animParams", c.animParams);
                                                             jr::Get(j, "animName", c.animName);
                                                         });
                                                     });
    // Example: a template holding only "portrait": {"orthographicSize": 6.4} gets a portrait
    // record with 6.4 and no landscape record.
    plat::ComponentRegistry::Register<CameraAdapt>("CameraAdapt", [](CameraAdapt& a, const Json& p, TemplateContext&) {
        ReadConfigs(a, p,
                    [](CameraAdaptConfig& c, const Json& j) { jr::Get(j, "orthographicSize", c.orthographicSize); });
    });
    plat::ComponentRegistry::Register<CanvasAdapt>("CanvasAdapt", [](CanvasAdapt& a, const Json& p, TemplateContext&) {
        ReadConfigs(a, p, [](CanvasAdaptConfig& c, const Json& j) {
            jr::Vec2(j, "referenceResolution", c.referenceResolution);
            jr::Get(j, "matchWidthOrHeight", c.matchWidthOrHeight);
        });
    });
    plat::ComponentRegistry::Register<CallbackAdapt>(
        "CallbackAdapt", [](CallbackAdapt& a, const Json& p, TemplateContext&) {
            // Only `param` comes from the template; this reader attaches no callback.
            ReadConfigs(a, p, [](CallbackAdaptConfig& c, const Json& j) { jr::Get(j, "param", c.param); });
        });

    plat::ComponentRegistry::Register<PointerClickListener>("PointerClickListener", {});
    plat::ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener", {});
    plat::ComponentRegistry::Register<UGUIAnimation>(
        "UGUIAnimation", [](UGUIAnimation& a, const Json& p, TemplateContext&) {
            jr::Get(p, "FPS", a.FPS);
            jr::Get(p, "Foward", a.Forward); // the templates' spelling of the key
            jr::Get(p, "AutoPlay", a.AutoPlay);
            jr::Get(p, "Loop", a.Loop);
            jr::Get(p, "Snap", a.Snap);
            // Frames are sprite names, looked up like an image's sprite.
            if (const auto frames = p.find("SpriteFrames"); frames != p.end()) {
                // Every name adds one entry, whatever the lookup returns, so positions keep
                // matching the template: in a list that starts empty, the third name is index 2.
                // The lookup goes through the resolver that the installer in
                // FrameworkComponents.cpp sets.
                for (const auto& name : *frames)
                    a.SpriteFrames.push_back(plat::ResolveTemplateSprite(name.get<std::string>()));
            }
        });
    plat::ComponentRegistry::Register<Mirror>("Mirror", [](Mirror& m, const Json& p, TemplateContext&) {
        // The type goes through the setter, not a field, and only when the key is present; without
        // it the component keeps the type it was made with.
        if (p.contains("mirrorType")) m.SetMirrorType(static_cast<MirrorType>(p["mirrorType"].get<int>()));
    });
    plat::ComponentRegistry::Register<Localize>(
        "Localize", [](Localize& l, const Json& p, TemplateContext&) { jr::Get(p, "term", l.term); });
    plat::ComponentRegistry::Register<LocalizeTarget_ImageBack>("LocalizeTarget_ImageBack", {});
    plat::ComponentRegistry::Register<Temp>("Temp", [](Temp& t, const Json& p, TemplateContext& ctx) {
        if (!p.contains("temp")) return;
        // A copy, because the deferred step may run after `p` is gone. The step also holds the
        // component by Ref and does nothing if it has been destroyed by then.
        const Json ref = p["temp"];
        plat::Ref<Temp> self(&t);
        ctx.Defer([self, ref, &ctx] {
            // dynamic_cast gives null when the reference resolves to something other than a
            // GameObject, such as a component, so `temp` ends up empty instead of wrongly typed.
            if (self) self->temp = plat::Ref<plat::GameObject>(dynamic_cast<plat::GameObject*>(ctx.Resolve(ref)));
        });
    });

    plat::ComponentRegistry::Register<ViewTrack>("ViewTrack", [](ViewTrack& v, const Json& p, TemplateContext&) {
        jr::Get(p, "startTrack", v.startTrack);
        jr::Get(p, "startTrackValue", v.startTrackValue);
        jr::Get(p, "onEnableTrack", v.onEnableTrack);
        jr::Get(p, "onEnableTrackValue", v.onEnableTrackValue);
        // These two keys lack the "Track" that the neighbouring names carry; "onDisableTrack" in a
        // template would not be read.
        jr::Get(p, "onDisable", v.onDisable);
        jr::Get(p, "onDisableValue", v.onDisableValue);
        jr::Get(p, "onDestroyTrack", v.onDestroyTrack);
        jr::Get(p, "onDestroyTrackValue", v.onDestroyTrackValue);
    });
    plat::ComponentRegistry::Register<ButtonObjectExtension>(
        "ButtonObjectExtension", [](ButtonObjectExtension& b, const Json& p, TemplateContext&) {
            // JSON keys are case sensitive, so the lower-case start here and the capital in the
            // two click keys must be kept exactly.
            jr::Get(p, "btnAudioName", b.btnAudioName);
            jr::Get(p, "ClickTrack", b.ClickTrack);
            jr::Get(p, "ClickTrackValue", b.ClickTrackValue);
        });
    // A toggle reads a single tracking key, with no matching value key as the button has.
    plat::ComponentRegistry::Register<ToggleObjectExtension>(
        "ToggleObjectExtension",
        [](ToggleObjectExtension& t, const Json& p, TemplateContext&) { jr::Get(p, "toggleTrack", t.toggleTrack); });
}

} // namespace

// Called while the installer of FrameworkComponents.cpp is running, so the registry has to accept
// an installer added at that point. `Install` here is this file's own function; the unnamed
// namespaces keep the two of that name apart.
void RegisterFrameworkHelpers() {
    plat::ComponentRegistry::AddInstaller(&Install);
}

} // namespace game
