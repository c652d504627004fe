/*
 * Plays the flight of one reward icon as a tween sequence. Both ShowAwardEffect forms end in Fly,
 * one with a given path and the other with a path sampled from a curve. Fly shows the matching
 * icon, joins a scatter move to the path flight, and destroys the object on completion.
 */
#include "framework/fx/RewardEffect.h"

#include "framework/fx/BezierSpline.h"
#include "framework/fx/RendererMono.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Random.h"
#include "platform/ui/Canvas.h"

namespace game {

namespace {

// A uniform point inside a ball of `radius` (rejection sampling, bounded).
plat::Vector3 InsideSphere(float radius) {
    auto& random = plat::Random::Shared().Stream("fx");
    // About 52% of the points in the cube lie inside the ball, so 16 misses are very rare; they
    // give the centre, meaning no scatter.
    for (int i = 0; i < 16; ++i) {
        const plat::Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.0f) return {v.x * radius, v.y * radius, v.z * radius};
    }
    return {};
}

} // namespace

void RewardEffect::SetSortingOrder(int order) {
    if (auto* canvas = gameObject()->GetComponent<plat::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
    }
    // The group adds its own addSortingOrder on top: order 10 gives a base of 7 plus that value.
    if (auto* group = gameObject()->GetComponent<RendererMono>()) group->SetSortingOrder(order - 3);
}

void RewardEffect::ShowAwardEffect(const std::vector<plat::Vector3>& path, RewardType type, float delay) {
    Fly(path, type, delay, 1.5f);
}

void RewardEffect::ShowAwardEffect(plat::Vector3 start, plat::Vector3 end, RewardType type, float delay) {
    const plat::Vector3 control = Bezier::CalcControlPos(start, end, verticalOffset, horizontalOffset);
    Fly(Bezier::GetBezierList(segmentNum, start, control, end), type, delay, 1.0f);
}

void RewardEffect::Fly(const std::vector<plat::Vector3>& path, RewardType type, float delay, float radius) {
    if (cash) cash->SetActive(type == RewardType::Cash);
    if (coin) coin->SetActive(type == RewardType::Coin);
    plat::GameObject* self = gameObject();
    // This must come before path[0] is read below.
    if (path.empty()) {
        plat::Destroy(self);
        return;
    }
    const plat::Vector3 scatter = InsideSphere(radius);
    const plat::Vector3 first{path[0].x + scatter.x, path[0].y + scatter.y, path[0].z + scatter.z};
    auto sequence = plat::Tween::NewSequence();
    sequence.Insert(0.0f, plat::Tween::Move(transform(), first, delay > 0.0f ? delay : 0.0f));
    // The flight is inserted where the scatter ends: a delay of 0.5 and a time of 2 make a 2.5
    // second timeline. A negative delay counts as 0 in both inserts.
    sequence.Insert(delay > 0.0f ? delay : 0.0f, plat::Tween::Path(transform(), path, time).SetEase(ease));
    sequence.SetEase(plat::Ease::OutSine);
    // The object may be destroyed before the timeline completes, so the callback checks a Ref
    // rather than using self.
    plat::Ref<plat::GameObject> ref(self);
    sequence.OnComplete([ref] {
        if (ref) plat::Destroy(ref.Get());
    });
    m_flightId = sequence.id();
}

} // namespace game
