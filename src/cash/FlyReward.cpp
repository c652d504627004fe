/*
 * Plays a reward's flight on a throwaway balance widget. Fly creates the widget, sets its starting
 * figure, sends icons along paths from GetFlyRewardPath and leaves the rest to RollUpdateCurrency,
 * whose end callback destroys the widget and runs the caller's completion. The balance itself is
 * only read here.
 */
#include "cash/FlyReward.h"

#include "cash/ShowCurrencyItem.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "framework/ResourceManager.h"
#include "framework/fx/BezierSpline.h"
#include "framework/fx/RewardEffect.h"
#include "framework/ports/UiSoundPort.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

namespace game {

std::vector<plat::Vector3> FlyReward::GetFlyRewardPath(plat::Transform* from, plat::Transform* to, int n,
                                                       BezierSpline* spline) {
    std::vector<plat::Vector3> path;
    if (from == nullptr || to == nullptr) return path;
    // With fewer than four spline points, or n not positive, the three-point path below is used,
    // and that one ignores n. The spline is changed in place and keeps its moved last point after
    // the call.
    if (spline != nullptr && spline->points.size() >= 4 && n > 0) {
        // The spline's points live in its own space: the start is moved there so that GetPoint(1) answers it.
        spline->points.back() = spline->transform()->InverseTransformPoint(from->position());
        return spline->GetPoints(n);
    }
    const plat::Vector3 a = from->position();
    const plat::Vector3 b = to->position();
    const float side = plat::Random::Shared().Stream("fx").Range(-2.0f, 2.0f);
    // The middle point takes its height from the target alone: from (0, -300) to (200, 600) with
    // side 1.5 it is (1.5, 200, 0).
    return {a, {a.x + side, b.y / 3.0f, 0.0f}, b};
}

void FlyReward::Fly(RewardType type, plat::Vector3 start, double increaseAmount, std::function<void()> completion) {
    RegisterCashComponents();
    // The reward is already in this balance, so the starting figure is found by subtraction: a
    // balance of 120 after a reward of 20 shows 100 and rolls to 120.
    const double amount = CashServices().Balance(static_cast<int>(type));
    plat::GameObject* canvas = plat::GameObject::Find(kCanvasName);
    plat::GameObject* widgetObject =
        ResourceManager::instance().InstantiateGameObject(kWidgetResId, canvas ? canvas->transform() : nullptr);
    ShowCurrencyItem* widget = widgetObject ? widgetObject->GetComponent<ShowCurrencyItem>() : nullptr;
    if (widget == nullptr) {
        plat::Log::Error("FlyReward: no balance widget (resource 47); the reward is booked without a flight");
        if (widgetObject) plat::Destroy(widgetObject);
        if (completion) completion();
        return;
    }
    BezierSpline* spline = widgetObject->GetComponentInChildren<BezierSpline>();
    // Must come before UpdateCurrency, which derives the coin canvas's order from this one: 1000 +
    // 50 = 1050, above the icons' 1010.
    widget->SetSortingOrder(1000);
    widget->UpdateCurrency(amount - increaseAmount);
    if (type == RewardType::Coin || type == RewardType::Cash) {
        for (int i = 0; i < kIconCount; ++i) {
            plat::GameObject* icon = ResourceManager::instance().InstantiateGameObject(kIconResId, widgetObject->transform());
            if (icon == nullptr) break;
            icon->transform()->SetPosition(start);
            if (auto* effect = icon->GetComponent<RewardEffect>()) {
                effect->SetSortingOrder(1010);
                // The last argument grows by 1.5 / 15 = 0.1 per icon, from 0 to 1.4, and so stays
                // below the 1.5 that the roll waits before it starts.
                effect->ShowAwardEffect(GetFlyRewardPath(icon->transform(), widgetObject->transform(), 10, spline),
                                        type, 1.5f / kIconCount * static_cast<float>(i));
            }
        }
        if (auto* sound = UiSound::Get()) sound->PlaySound(kSound);
    }
    // The callback holds a Ref, not a raw pointer, because the widget may be destroyed before the
    // roll ends; the completion runs either way.
    plat::Ref<plat::GameObject> ref(widgetObject);
    widget->RollUpdateCurrency(1.5f, 1.5f, amount - increaseAmount, increaseAmount,
                               [ref, done = std::move(completion)] {
                                   if (ref) plat::Destroy(ref.Get()); // the icons still on it go with it
                                   if (done) done();
                               });
}

} // namespace game
