// Template readers for the engine's own components that templates carry: the animator with its controller.

#include "platform/assets/EngineReaders.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonRead.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TrailRenderer.h"

#include <nlohmann/json.hpp>

namespace plat {

namespace {

// Matching is exact and case-sensitive. Text other than these three, "trigger" included, gives
// Trigger.
AnimatorParameterType ParameterType(const std::string& text) {
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "bool") return AnimatorParameterType::Bool;
    return AnimatorParameterType::Trigger;
}

// Matching is exact here too, and If is the fallback, which is also how the authored "if" gets its
// mode.
AnimatorConditionMode ConditionMode(const std::string& text) {
    if (text == "ifNot") return AnimatorConditionMode::IfNot;
    if (text == "greater") return AnimatorConditionMode::Greater;
    if (text == "less") return AnimatorConditionMode::Less;
    if (text == "equals") return AnimatorConditionMode::Equals;
    if (text == "notEqual") return AnimatorConditionMode::NotEqual;
    return AnimatorConditionMode::If;
}

} // namespace

// Sections are looked up by key, so their order in the JSON does not matter and an absent one
// counts as empty. `value` supplies a default for a missing key but throws when the key holds an
// unconvertible type; `at` throws when the key is missing. A throw discards the half-built
// controller, so a caller never receives a partial one.
std::shared_ptr<const AnimatorController> ReadAnimatorController(const Json& c) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = c.value("name", std::string());
    controller->defaultState = c.value("defaultState", std::string());
    for (const auto& clipJson : c.value("clips", Json::array())) {
        AnimationClip clip;
        // A clip must have a name, while its other fields have defaults: {"name": "Idle"} alone
        // gives a clip of length 0 that does not loop and has no events.
        clip.name = clipJson.at("name").get<std::string>();
        clip.length = clipJson.value("length", 0.0f);
        clip.loop = clipJson.value("loop", false);
        // `value` returns a copy that lives only as long as this loop, so the event takes its own
        // strings and keeps no reference to `e`.
        for (const auto& e : clipJson.value("events", Json::array())) {
            AnimationEvent event;
            event.time = e.value("time", 0.0f);
            event.functionName = e.value("functionName", std::string());
            event.stringParameter = e.value("stringParameter", std::string());
            event.floatParameter = e.value("floatParameter", 0.0f);
            event.intParameter = e.value("intParameter", 0);
            clip.events.push_back(std::move(event));
        }
        controller->AddClip(std::move(clip));
    }
    for (const auto& s : c.value("states", Json::array())) {
        // A state that gives only its name gets an empty clip name and speed 1.
        controller->AddState(s.at("name").get<std::string>(), s.value("clip", std::string()), s.value("speed", 1.0f));
    }
    for (const auto& p : c.value("parameters", Json::array())) {
        AnimatorParameter parameter;
        parameter.name = p.at("name").get<std::string>();
        parameter.type = ParameterType(p.value("type", std::string("trigger")));
        // The one "default" number fills both fields whatever the parameter's type: 2.7 is kept as
        // 2.7 here and truncated to 2 for the integer. Booleans have a key of their own.
        parameter.defaultFloat = p.value("default", 0.0f);
        parameter.defaultInt = static_cast<int>(p.value("default", 0.0f));
        parameter.defaultBool = p.value("defaultBool", false);
        controller->parameters.push_back(std::move(parameter));
    }
    for (const auto& t : c.value("transitions", Json::array())) {
        AnimatorTransition transition;
        transition.from = t.value("from", std::string());
        // The target is required, while a missing "from" is stored as an empty name.
        transition.to = t.at("to").get<std::string>();
        transition.hasExitTime = t.value("hasExitTime", false);
        transition.exitTime = t.value("exitTime", 1.0f);
        for (const auto& k : t.value("conditions", Json::array())) {
            // A condition that gives only its parameter gets mode If and threshold 0. Conditions
            // keep their authored order.
            transition.conditions.push_back(AnimatorCondition{ConditionMode(k.value("mode", std::string("if"))),
                                                              k.at("parameter").get<std::string>(),
                                                              k.value("threshold", 0.0f)});
        }
        controller->AddTransition(std::move(transition));
    }
    return controller;
}

// Makes four component types available to templates by name. Each reader receives a component that
// already exists and sets what the JSON names on it; registering a name again replaces its reader.
void RegisterEngineReaders() {
    ComponentRegistry::Register<Animator>("Animator", [](Animator& animator, const Json& p, TemplateContext& ctx) {
        const auto it = p.find("controller");
        if (it == p.end()) return;
        // Shared keys its cache by the address of the JSON value, so `*it` must refer into the
        // template's own tree. A local copy would have another address, and copies of the template
        // would no longer share one controller. If parsing throws, the cache slot stays empty and
        // a later copy tries again.
        animator.SetController(ctx.Shared<AnimatorController>(*it, [&] { return ReadAnimatorController(*it); }));
        // Indexing a const JSON object with a missing key is undefined behaviour, so contains
        // guards each such lookup, here and in the readers below.
        if (p.contains("speed")) animator.SetSpeed(p["speed"].get<float>());
        if (p.contains("unscaledTime")) animator.SetUnscaledTime(p["unscaledTime"].get<bool>());
    });
    // The board's pieces and effects: a sprite with its layer and order, particle bursts and trails.
    ComponentRegistry::Register<SpriteRenderer>(
        "SpriteRenderer", [](SpriteRenderer& r, const Json& p, TemplateContext&) {
            // A name that the installed source does not know resolves to null, and that null is
            // handed to the renderer.
            if (p.contains("sprite")) r.SetSprite(ResolveTemplateSprite(p["sprite"].get<std::string>()));
            if (p.contains("sortingLayerName")) r.SetSortingLayerName(p["sortingLayerName"].get<std::string>());
            if (p.contains("sortingOrder")) r.SetSortingOrder(p["sortingOrder"].get<int>());
            // Starts from the renderer's current colour because Col takes missing channels from
            // it: an authored [1, 0, 0] keeps the alpha already there. Without a "color" key the
            // same colour is set again.
            Color color = r.color();
            json_read::Col(p, "color", color);
            r.SetColor(color);
        });
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem",
                                                [](ParticleSystem& s, const Json& p, TemplateContext&) {
                                                    if (p.contains("duration"))
                                                        s.SetDuration(p["duration"].get<float>());
                                                    if (p.contains("loop")) s.SetLoop(p["loop"].get<bool>());
                                                    if (p.contains("playOnAwake"))
                                                        s.SetPlayOnAwake(p["playOnAwake"].get<bool>());
                                                });
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& t, const Json& p, TemplateContext&) {
        // A value of the wrong type throws at its own line, so properties set before it stay
        // applied and those after it are not reached.
        if (p.contains("time")) t.SetTime(p["time"].get<float>());
        if (p.contains("startWidth")) t.SetStartWidth(p["startWidth"].get<float>());
        if (p.contains("endWidth")) t.SetEndWidth(p["endWidth"].get<float>());
        if (p.contains("sortingLayerName")) t.SetSortingLayerName(p["sortingLayerName"].get<std::string>());
        if (p.contains("sortingOrder")) t.SetSortingOrder(p["sortingOrder"].get<int>());
    });
}

} // namespace plat
