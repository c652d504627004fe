#include "match3/play/TileEntity.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/sys/Log.h"

namespace game {

void RestorePieceLook(plat::GameObject& object) {
    object.transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    object.transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    if (auto* renderer = object.GetComponent<plat::SpriteRenderer>()) {
        plat::Color c = renderer->color();
        c.a = 1.0f;
        renderer->SetColor(c);
    }
}

void TileEntity::Awake() {
    if (auto* own = GetComponent<plat::SpriteRenderer>()) baseSprite = own->sprite();
}

void TileEntity::ShowBaseSprite() {
    if (auto* own = GetComponent<plat::SpriteRenderer>()) own->SetSprite(baseSprite);
}

void TileEntity::ShowTipsSprite(plat::SpritePtr sprite) {
    if (auto* own = GetComponent<plat::SpriteRenderer>()) own->SetSprite(std::move(sprite));
}

void TileEntity::OnEnable() {
    RestorePieceLook(*gameObject());
}

void TileEntity::OnDisable() {
    RestorePieceLook(*gameObject());
    // Taken again, it shows its own sprite, not the preview of its last use.
    ShowBaseSprite();
    // A piece given back early (a rebuilt board) does not finish a destruction later.
    ++m_generation;
    m_finished = nullptr;
    m_onEvent = nullptr;
}

void TileEntity::SetSortingOrder(int order) {
    const int base = order + addSortingOrder;
    const auto apply = [&](std::vector<plat::Ref<plat::Renderer>>& list, const char* what) {
        for (auto& ref : list) {
            plat::Renderer* r = ref.Get();
            if (!r) {
                plat::Log::Warning(std::string("TileEntity: ") + gameObject()->name() + what);
                continue;
            }
            r->SetSortingOrder(base + r->sortingOrder() - curSortingOrder);
        }
    };
    apply(spriteRenderer, ": a sprite renderer of the template is missing; the piece may draw out of place");
    apply(particleSystemRenderers, ": a particle renderer of the template is missing");
    curSortingOrder = base;
}

void TileEntity::PlayAni(const std::string& trigger, std::function<void(const std::string&)> onEvent) {
    if (auto* animator = GetComponent<plat::Animator>()) animator->SetTrigger(trigger);
    if (onEvent) m_onEvent = std::move(onEvent);
}

bool TileEntity::Eliminate(std::function<void()> finished) {
    auto* animator = GetComponent<plat::Animator>();
    if (!animator || !animator->HasParameter("eliminate")) return false;
    m_finished = std::move(finished);
    PlayAni("eliminate");
    StartCoroutine(Guard(++m_generation));
    return true;
}

plat::Routine TileEntity::Guard(int generation) {
    co_await plat::WaitForSeconds(kEliminateGuardSeconds);
    if (generation != m_generation || !m_finished) co_return;
    plat::Log::Warning("TileEntity: " + gameObject()->name() + " raised no \"eliminate_finish\"; it leaves anyway");
    auto done = std::move(m_finished);
    m_finished = nullptr;
    done();
}

void TileEntity::OnAnimationEvent(const plat::AnimationEvent& event) {
    const std::string& text = event.stringParameter.empty() ? event.functionName : event.stringParameter;
    if (m_onEvent) m_onEvent(text);
    if (text == "eliminate_finish" && m_finished) {
        auto done = std::move(m_finished);
        m_finished = nullptr;
        done();
    }
}

} // namespace game
