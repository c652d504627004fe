// Template readers of the reward effect pieces.

#include "framework/fx/FxComponents.h"

#include "framework/fx/AnimationEventTrigger.h"
#include "framework/fx/BezierSpline.h"
#include "framework/fx/BezierTemp.h"
#include "framework/fx/RendererMono.h"
#include "framework/fx/RewardEffect.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonRead.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

namespace jr = plat::json_read;
using plat::Json;
using plat::TemplateContext;

// Resolves `ref` once the copy exists and hands the component (or object) of kind T to `set`.
template <class T, class Self, class F> void DeferRef(Self& self, const Json& ref, TemplateContext& ctx, F set) {
    // The callback runs later, when the component may already be gone, so it holds a Ref and tests
    // it instead of keeping a raw pointer.
    plat::Ref<Self> handle(&self);
    // The JSON reference is copied into the callback, but ctx is captured by reference and must
    // outlive every deferred call.
    ctx.Defer([handle, ref, &ctx, set] {
        if (!handle) return;
        // When the reference resolves to nothing or to another type, the setter is not called and
        // the field keeps its earlier value.
        if (auto* t = dynamic_cast<T*>(ctx.Resolve(ref))) set(*handle, t);
    });
}

void ReadRewardEffect(RewardEffect& e, const Json& p, TemplateContext& ctx) {
    jr::Get(p, "verticalOffset", e.verticalOffset);
    jr::Get(p, "horizontalOffset", e.horizontalOffset);
    jr::Get(p, "segmentNum", e.segmentNum);
    jr::Get(p, "time", e.time);
    // Without this key the reference stays empty, which RewardEffect::Fly tolerates by checking it
    // before use.
    if (const auto it = p.find("cash"); it != p.end())
        DeferRef<plat::GameObject>(e, *it, ctx, [](RewardEffect& s, plat::GameObject* o) { s.cash = o; });
    if (const auto it = p.find("coin"); it != p.end())
        DeferRef<plat::GameObject>(e, *it, ctx, [](RewardEffect& s, plat::GameObject* o) { s.coin = o; });
}

void ReadSpline(BezierSpline& s, const Json& p, TemplateContext&) {
    if (const auto it = p.find("points"); it != p.end() && it->is_array()) {
        // Points are appended in template order, which matters because each segment takes four
        // consecutive entries and shares its last with the next. The modes list is not read.
        for (const auto& point : *it)
            s.points.push_back({jr::Num(point, 0, 0.0f), jr::Num(point, 1, 0.0f), jr::Num(point, 2, 0.0f)});
    }
    jr::Get(p, "loop", s.loop);
}

void ReadBezierTemp(BezierTemp& b, const Json& p, TemplateContext& ctx) {
    jr::Get(p, "verticalOffset", b.verticalOffset);
    jr::Get(p, "horizontalOffset", b.horizontalOffset);
    // The template names a game object, but the field stores that object's transform. The pointer
    // to member lets one helper fill all three fields; it is captured by value because the
    // deferred setter runs after this helper has returned.
    const auto transformOf = [&](const char* key, plat::Ref<plat::Transform> BezierTemp::*member) {
        if (const auto it = p.find(key); it != p.end())
            DeferRef<plat::GameObject>(b, *it, ctx,
                                       [member](BezierTemp& s, plat::GameObject* o) { s.*member = o->transform(); });
    };
    transformOf("startPos", &BezierTemp::startPos);
    transformOf("endPos", &BezierTemp::endPos);
    transformOf("obj", &BezierTemp::obj);
}

void ReadRendererMono(RendererMono& m, const Json& p, TemplateContext& ctx) {
    jr::Get(p, "addSortingOrder", m.addSortingOrder);
    if (const auto it = p.find("renderers"); it != p.end() && it->is_array()) {
        for (const auto& ref : *it) {
            // The slot is added now and filled later by index, since a pointer into the vector
            // could dangle once it grows. Order and count follow the template: if the second of
            // three references fails to resolve, slots 0 and 2 are filled and slot 1 stays empty,
            // which SetSortingOrder reports as a warning.
            const size_t slot = m.renderers.size();
            m.renderers.emplace_back();
            DeferRef<plat::Renderer>(m, ref, ctx,
                                     [slot](RendererMono& s, plat::Renderer* r) { s.renderers[slot] = r; });
        }
    }
    if (const auto it = p.find("canvas"); it != p.end() && it->is_array()) {
        for (const auto& ref : *it) {
            // Slots are reserved as for the renderers, but SetSortingOrder passes over an empty
            // canvas slot without a warning.
            const size_t slot = m.canvas.size();
            m.canvas.emplace_back();
            DeferRef<plat::Canvas>(m, ref, ctx, [slot](RendererMono& s, plat::Canvas* c) { s.canvas[slot] = c; });
        }
    }
}

void ReadTrigger(AnimationEventTrigger& t, const Json& p, TemplateContext&) {
    // Entries that are not strings are skipped, as get<std::string>() would throw on them. They do
    // not count for PlayRangeSound either: ["a", 3, "b"] yields two clips, of which it plays "a".
    if (const auto it = p.find("clips"); it != p.end() && it->is_array())
        for (const auto& clip : *it)
            if (clip.is_string()) t.clips.push_back(clip.get<std::string>());
}

} // namespace

void RegisterFxComponents() {
    // The string is the key templates use, so it must stay the same even if the class is renamed.
    plat::ComponentRegistry::Register<RewardEffect>("RewardEffect", ReadRewardEffect);
    plat::ComponentRegistry::Register<BezierSpline>("BezierSpline", ReadSpline);
    plat::ComponentRegistry::Register<BezierTemp>("BezierTemp", ReadBezierTemp);
    plat::ComponentRegistry::Register<RendererMono>("RendererMono", ReadRendererMono);
    plat::ComponentRegistry::Register<AnimationEventTrigger>("AnimationEventTrigger", ReadTrigger);
}

} // namespace game
