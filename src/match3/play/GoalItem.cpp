/*
 * Turns one goal counter's model into a visible item made from the template. Create instantiates
 * the template and binds its controls, Show copies a model in and writes it out, and the two
 * effects, Achieved and FlyThisGoalToSpinWheel, run on top of whatever was last shown. The
 * controls are held as Refs and tested before use, so a template that lacks one still gives a
 * counter with the rest.
 */
#include "match3/play/GoalItem.h"

#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "match3/play/GameUi.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace game {

GoalItem* GoalItem::Create(plat::Transform* parent) {
    plat::GameObject* object = ResourceManager::instance().InstantiateGameObject(kResId, parent);
    if (!object) {
        plat::Log::Error("GoalItem: the goal counter template cannot be made");
        return nullptr;
    }
    auto* item = object->GetComponent<GoalItem>();
    // Added when the template does not carry the component, so the caller gets an item either way.
    if (!item) item = object->AddComponent<GoalItem>();
    item->Bind();
    return item;
}

void GoalItem::Bind() {
    // Create, Show and Achieved all call this, so a counter placed without Create is bound on
    // first use.
    if (m_bound) return;
    // Set before the binder is looked up: with no PrefabBinder the error is logged once and the
    // controls stay null.
    m_bound = true;
    auto* binder = gameObject()->GetComponent<PrefabBinder>();
    if (!binder) {
        plat::Log::Error("GoalItem: the template has no PrefabBinder");
        return;
    }
    m_image = binder->GetObj<plat::Image>("image");
    m_amountText = binder->GetObj<plat::Text>("amountText");
    m_tick = binder->GetGameObject("tickImage");
    m_cross = binder->GetGameObject("crossImage");
    if (auto* shine = binder->GetGameObject("shineParticles"))
        m_shineParticles = shine->GetComponent<plat::ParticleSystem>();
    if (auto* star = binder->GetGameObject("starParticles"))
        m_starParticles = star->GetComponent<plat::ParticleSystem>();
}

void GoalItem::Achieved() {
    Bind();
    // The icon and the tick have separate animators; a missing object, animator or parameter is
    // passed over and the rest still plays.
    for (plat::GameObject* o : {m_image ? m_image->gameObject() : nullptr, m_tick.Get()})
        if (auto* animator = o ? o->GetComponent<plat::Animator>() : nullptr;
            animator && animator->HasParameter("GoalAchieved"))
            animator->SetTrigger("GoalAchieved");
    if (auto* p = m_shineParticles.Get()) p->Play();
    if (auto* p = m_starParticles.Get()) p->Play();
}

void GoalItem::FlyThisGoalToSpinWheel() {
    plat::Transform* t = transform();
    // Out of its row's layout from now on, or the next layout pass would put it back in its place.
    auto* element = gameObject()->GetComponent<plat::LayoutElement>();
    if (!element) element = gameObject()->AddComponent<plat::LayoutElement>();
    element->SetIgnoreLayout(true);
    // The sequence ends at 0.5 + 1.0 = 1.5 s, as long as GameUi::FlyToWheel waits before it
    // removes the counter. A longer tween here needs a longer kWheelFlightSeconds, or the counter
    // vanishes in mid-flight.
    auto seq = plat::Tween::NewSequence();
    seq.Insert(0.5f, plat::Tween::Scale(t, {0.5f, 0.5f, 1.0f}, 0.7f));
    // The world origin where the screen shows it: the counters stand on an overlay canvas, whose world space is
    // the screen's pixels, while the board's camera looks at the origin from the middle of the screen.
    plat::Vector3 origin{0.0f, 0.0f, 0.0f};
    if (const plat::Camera* camera = plat::Camera::main()) {
        const plat::Vector3 p = camera->WorldToScreenPoint(origin);
        origin = {p.x, p.y, 0.0f};
    }
    seq.Insert(0.5f, plat::Tween::Move(t, origin, 1.0f).SetEase(plat::Ease::OutCubic));
    if (plat::Image* image = m_image.Get()) {
        const plat::Ref<plat::Image> ref(image);
        // The fade reads and writes the colour through a Ref, because the counter may be destroyed
        // while the tween runs.
        seq.Insert(0.5f, plat::Tween::Fade(
                             plat::Ref<plat::Object>(image), [ref] { return ref ? ref->color() : plat::Color{}; },
                             [ref](plat::Color c) {
                                 if (auto* i = ref.Get()) i->SetColor(c);
                             },
                             0.0f, 1.0f));
    }
}

void GoalItem::Fill(const Goal& goal, bool isReward) {
    element.Fill(goal, isReward);
    // Passes the element itself, which is why Show compares addresses before it copies.
    Show(element);
}

void GoalItem::Show(const GoalUiElement& model) {
    Bind();
    if (&model != &element) element = model;
    if (m_image) SpriteManager::instance().SetSprite(m_image.Get(), model.image);
    if (m_amountText) {
        m_amountText->SetText(model.amountText);
        // The text is written even while hidden; the model hides it once the tick or the cross
        // takes its place.
        m_amountText->gameObject()->SetActive(model.amountShown);
    }
    if (m_tick) m_tick->SetActive(model.tickShown);
    if (m_cross) m_cross->SetActive(model.crossShown);
}

} // namespace game
