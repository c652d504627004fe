#include "match3/play/TileEntity.h"

#include "framework/GameLogger.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace game {

namespace {

void RestoreLook(plat::Transform& transform, plat::SpriteRenderer* renderer) {
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    if (renderer) {
        plat::Color c = renderer->color();
        c.a = 1.0f;
        renderer->SetColor(c);
    }
}

} // namespace

void RestorePieceLook(plat::GameObject& object) {
    RestoreLook(*object.transform(), object.GetComponent<plat::SpriteRenderer>());
}

const TileEntity::Parts& TileEntity::OwnParts() const {
    // Valid while no component anywhere was added, marked for removal or removed (which every lookup on the
    // object would see).
    if (m_parts.stamp != plat::detail::g_treeChanges) {
        m_parts.sprite = GetComponent<plat::SpriteRenderer>();
        m_parts.animator = GetComponent<plat::Animator>();
        m_parts.stamp = plat::detail::g_treeChanges;
    }
    return m_parts;
}

void TileEntity::Awake() {
    if (auto* own = OwnParts().sprite) baseSprite = own->sprite();
}

void TileEntity::ShowBaseSprite() {
    // The same sprite again changes nothing, and skips the counted copy.
    if (auto* own = OwnParts().sprite; own && own->sprite() != baseSprite) own->SetSprite(baseSprite);
}

void TileEntity::ShowTipsSprite(plat::SpritePtr sprite) {
    if (auto* own = OwnParts().sprite) own->SetSprite(std::move(sprite));
}

void TileEntity::OnEnable() {
    RestoreLook(*transform(), OwnParts().sprite);
}

void TileEntity::OnDisable() {
    RestoreLook(*transform(), OwnParts().sprite);
    // Taken again, it shows its own sprite, not the preview of its last use.
    ShowBaseSprite();
    // A piece given back early (a rebuilt board) does not finish a destruction later.
    ++m_generation;
    m_finished = nullptr;
    m_onEvent = nullptr;
}

namespace {

// Moves every renderer of `list` by `shift` orders; true when the list names a missing one.
inline bool ShiftOrders(const std::vector<plat::Ref<plat::Renderer>>& list, int shift) {
    bool missing = false;
    for (const auto& ref : list) {
        if (plat::Renderer* r = ref.Get()) {
            r->SetSortingOrder(r->sortingOrder() + shift);
        } else {
            missing = true;
        }
    }
    return missing;
}

[[gnu::noinline, gnu::cold]] void WarnMissingRenderer(const std::string& piece, const char* what) {
    GameLogger::LogWarning("请检查预设" + piece + what);
}

} // namespace

void TileEntity::SetSortingOrder(int order) {
    const int base = order + addSortingOrder;
    // Sorted again at the same order (a column re-sorted after a fall), it keeps its orders as they are.
    const int shift = base - curSortingOrder;
    curSortingOrder = base;
    if (shift == 0 && m_warned.sprites && m_warned.particles) return;
    const bool spritesMissing = ShiftOrders(spriteRenderer, shift);
    const bool particlesMissing = ShiftOrders(particleSystemRenderers, shift);
    // A missing renderer is named once per piece object, not at every sort: the board sorts each column after
    // every fall, and the log would grow by a line per piece and move. "Check the template <name>: its sprite
    // layering is empty, the piece may draw out of place" and "...: its particle effect list is empty".
    if (spritesMissing && !m_warned.sprites) {
        m_warned.sprites = true;
        WarnMissingRenderer(gameObject()->name(), "的图片层次配置为空，可能导致棋子显示层次有问题。");
    }
    if (particlesMissing && !m_warned.particles) {
        m_warned.particles = true;
        WarnMissingRenderer(gameObject()->name(), "的例子特效配置为空。");
    }
}

void TileEntity::PlayAni(const std::string& trigger, std::function<void(const std::string&)> onEvent) {
    if (auto* animator = OwnParts().animator) animator->SetTrigger(trigger);
    if (onEvent) m_onEvent = std::move(onEvent);
}

void TileEntity::Spawn() {
    for (const auto& f : onSpawn)
        if (f) f();
}

void TileEntity::Explode() {
    for (const auto& f : onExplode)
        if (f) f();
}

void TileEntity::PlayDropAni(bool standsOnBoard) {
    if (!standsOnBoard || !gameObject()->activeInHierarchy()) return;
    static const int kDrop = plat::Animator::ParameterId("drop");
    if (auto* animator = OwnParts().animator; animator && animator->HasParameter(kDrop)) animator->SetTrigger(kDrop);
}

void TileEntity::WaitForEvent(std::string_view event, std::function<void()> done, float guardSeconds) {
    m_finished = std::move(done);
    m_finishEvent.assign(event); // a pooled piece waits for the same few events: its text keeps its storage
    StartCoroutine(Guard(++m_generation, guardSeconds));
}

bool TileEntity::Eliminate(std::function<void()> finished) {
    static const int kEliminate = plat::Animator::ParameterId("eliminate");
    auto* animator = OwnParts().animator;
    if (!animator || !animator->HasParameter(kEliminate)) return false;
    animator->SetTrigger(kEliminate);
    WaitForEvent("eliminate_finish", std::move(finished));
    return true;
}

plat::Routine TileEntity::Guard(int generation, float seconds) {
    co_await plat::WaitForSeconds(seconds);
    if (generation != m_generation || !m_finished) co_return;
    GameLogger::LogWarning("TileEntity: " + gameObject()->name() + " raised no animation event; it leaves anyway");

    auto done = std::move(m_finished);
    m_finished = nullptr;
    done();
}

void TileEntity::OnAnimationEvent(const plat::AnimationEvent& event) {
    const std::string& text = event.stringParameter.empty() ? event.functionName : event.stringParameter;
    if (m_onEvent) m_onEvent(text);
    if (m_finished && (m_finishEvent.empty() || text == m_finishEvent)) {
        auto done = std::move(m_finished);
        m_finished = nullptr;
        done();
    }
}

} // namespace game
