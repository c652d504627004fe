/*
 * Runs the star's flight and hands over to the star settlement. Create starts Init, which raises
 * isStarSettlementShowing and plays one timeline; its end triggers "disappear", whose event calls
 * ShowStarSettlementView, or calls that directly when there is no animator. OnDestroy lowers the
 * flag only if the settlement was not opened.
 */
#include "screens/effects/StarFlyEffect.h"

#include "framework/EventNameDef.h"
#include "framework/ResourceManager.h"
#include "match3/data/GameContext.h"
#include "screens/level/StarSettlementView.h"

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Log.h"

namespace game {

StarFlyEffect* StarFlyEffect::Create(plat::Transform* parent, const std::vector<plat::Vector3>& path) {
    plat::GameObject* obj = ResourceManager::instance().InstantiateGameObject(kResId, parent);
    if (obj == nullptr) {
        plat::Log::Error("StarFlyEffect: the star cannot be made");
        return nullptr;
    }
    auto* star = obj->GetComponent<StarFlyEffect>();
    if (star == nullptr) star = obj->AddComponent<StarFlyEffect>();
    star->Init(path);
    return star;
}

void StarFlyEffect::Init(const std::vector<plat::Vector3>& path) {
    animator = gameObject()->GetComponent<plat::Animator>();
    GameContext::Current().flags.isStarSettlementShowing = true;
    plat::Transform* t = transform();
    t->SetLocalScale({0.5f, 0.5f, 0.0f});
    // Whole turns bring the star back to its starting angle: from 0 degrees, 3 revolutions end at
    // -1080.
    const float turnTo = t->localEulerAngles().z - 360.0f * static_cast<float>(starNumberOfRevolutions);
    auto timeline = plat::Tween::NewSequence();
    // With an empty path the star grows and turns in place, and the timeline still ends in the
    // settlement.
    if (!path.empty()) {
        timeline.Insert(0.0f, plat::Tween::Path(t, path, starMoveTime, true).SetEase(plat::Ease::Linear));
    }
    timeline.Insert(0.0f, plat::Tween::Scale(t, {1.0f, 1.0f, 1.0f}, starMoveTime).SetEase(plat::Ease::Linear));
    timeline.Insert(0.0f, plat::Tween::LocalRotateZ(t, turnTo, starRotationTime).SetEase(plat::Ease::OutQuad));
    timeline.SetEase(startMoveEase);
    const plat::Ref<StarFlyEffect> self(this);
    timeline.OnComplete([self] {
        if (!self) return;
        if (self->animator) {
            self->animator->SetTrigger("disappear");
        } else {
            self->ShowStarSettlementView();
        }
    });
}

void StarFlyEffect::ShowStarSettlementView() {
    // A repeated event must not open a second settlement. Setting m_opened before the destroy also
    // tells OnDestroy to leave the flag raised.
    if (m_opened) return;
    m_opened = true;
    StarSettlementView::CreateView();
    plat::Destroy(gameObject());
}

void StarFlyEffect::OnAnimationEvent(const plat::AnimationEvent& event) {
    if (event.functionName == "ShowStarSettlementView" || event.stringParameter == "ShowStarSettlementView")
        ShowStarSettlementView();
}

void StarFlyEffect::OnDestroy() {
    if (!m_opened) GameContext::Current().flags.isStarSettlementShowing = false;
}

} // namespace game
