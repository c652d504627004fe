#pragma once
// StarFlyEffect: the star that leaves the level's progress bar when the level shows a star settlement. It flies
// along a curve through its path (in its parent's space) while it grows and turns, then plays its "disappear"
// animation, whose event opens the star settlement and removes the star. While it flies and the settlement
// shows, the level holds back its own end-of-level popups. Main thread only.

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"

#include <vector>

namespace game {

class StarFlyEffect final : public plat::Behaviour {
public:
    static constexpr int kResId = 36;

    // A star from its template under `parent`, started on `path`; null when the template cannot be made.
    static StarFlyEffect* Create(plat::Transform* parent, const std::vector<plat::Vector3>& path);

    plat::Ref<plat::Animator> animator;
    int starNumberOfRevolutions = 3;
    float starMoveTime = 2.0f;
    float starRotationTime = 2.0f;
    plat::Ease startMoveEase = plat::Ease::OutQuad;

    void Init(const std::vector<plat::Vector3>& path);
    // Opens the star settlement and removes the star (the "disappear" animation's event).
    void ShowStarSettlementView();
    void OnAnimationEvent(const plat::AnimationEvent& event) override;
    // A star that goes before it opened the settlement (its screen closed) lets the level end as usual again.
    void OnDestroy() override;

private:
    bool m_opened = false;
};

} // namespace game
