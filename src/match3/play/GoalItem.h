#pragma once
// GoalItem: one goal counter on screen, a copy of its template (resource 10). It shows a counter's model
// (`GoalUiElement`): the goal's icon, the amount text, the tick once met or the cross. The template's
// PrefabBinder names the controls "image", "amountText", "tickImage" and "crossImage". Main thread.

#include "match3/core/Goals.h"
#include "match3/play/GameUi.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class GoalItem final : public plat::Behaviour {
public:
    static constexpr int kResId = 10;

    // A new counter from the template under `parent`, its controls bound; null (logged) when the template
    // cannot be made.
    static GoalItem* Create(plat::Transform* parent);

    // Writes a counter's model into the controls, and keeps it as `element`.
    void Show(const GoalUiElement& model);
    // A counter of its own (the level popups' and the settlement's): fills `element` with the goal (a coin or
    // cash goal becomes the user's currency) and shows it.
    void Fill(const Goal& goal, bool isReward);

    // The goal met: "GoalAchieved" on the icon's and the tick's animators, and both particle systems play.
    void Achieved();
    // "FLYGOALTOSPINWHEEL": from 0.5 s the counter shrinks to (0.5, 0.5, 1) over 0.7 s, its icon fades out over 1 s
    // and it moves to the world origin (where the main camera shows it) over 1 s (cubic ease-out), out of its row's
    // layout; its owner removes it afterwards.
    void FlyThisGoalToSpinWheel();
    plat::Image* icon() const { return m_image.Get(); }

    // The counter's model, as last shown.
    GoalUiElement element;

private:
    void Bind();

    bool m_bound = false;
    plat::Ref<plat::Image> m_image;
    plat::Ref<plat::Text> m_amountText;
    plat::Ref<plat::GameObject> m_tick;
    plat::Ref<plat::GameObject> m_cross;
    plat::Ref<plat::ParticleSystem> m_shineParticles, m_starParticles;
};

} // namespace game
