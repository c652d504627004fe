/*
 * Reuses one pooled effect object for each flight: old motion and trail are cleared first, the
 * return timer restarts, and a path tween then feeds every new position to the trail.
 */
#include "match3/play/AwardBoostersFx.h"

#include "framework/fx/BezierSpline.h"
#include "match3/play/GamePools.h"

#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

#include <algorithm>

namespace game {

void AwardBoostersFx::MoveLine(plat::Vector3 start, plat::Vector3 end, float time) {
    plat::Transform* t = transform();
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(t));
    t->SetPosition(start);
    // No line from where the effect stood in its previous use.
    if (auto* trail = trailRenderer.Get()) {
        trail->Clear();
        trail->AddPosition(start);
    }
    auto* kill = GetComponent<AutoKillPooled>();
    if (!kill) kill = gameObject()->AddComponent<AutoKillPooled>();
    kill->time = time;
    kill->Restart();
    const plat::Vector3 control = Bezier::CalcControlPos(start, end, verticalOffset, horizontalOffset);
    // At least one segment is asked for, so a template with zero or a negative `segmentNum` still
    // flies.
    m_path = Bezier::GetBezierList(std::max(1, segmentNum), start, control, end);
    // The tween holds a handle instead of `this`, so an update after the effect is destroyed draws
    // nothing.
    const plat::Ref<AwardBoostersFx> self(this);
    plat::Tween::Path(t, m_path, time).SetEase(ease).OnUpdate([self] {
        if (self && self->trailRenderer) self->trailRenderer->AddPosition(self->transform()->position());
    });
}

} // namespace game
