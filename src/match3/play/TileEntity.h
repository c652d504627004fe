#pragma once
// TileEntity: the component of every piece template. It keeps the piece's renderers layered as the template
// authored them when the board gives the piece a new draw order, plays the piece's animator triggers and hands
// the animation's events to whoever asked, and restores the piece's look (opaque, unscaled, unturned) whenever it
// is taken from or given back to its pool. Main thread.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Animator;
class GameObject;
} // namespace plat

namespace game {

// Full opacity of the object's own sprite, scale 1 and no rotation.
void RestorePieceLook(plat::GameObject& object);

class TileEntity final : public plat::Behaviour {
public:
    // The length of the destruction animation that the board waits for, in seconds.
    static constexpr float eliminateAniTime = 0.1f;
    // How long a piece leaving the board waits for its animation's "eliminate_finish" before it goes anyway.
    static constexpr float kEliminateGuardSeconds = 1.0f;

    // Set in the template: the renderers re-ordered together, and an offset added to every order given.
    std::vector<plat::Ref<plat::Renderer>> spriteRenderer;
    std::vector<plat::Ref<plat::Renderer>> particleSystemRenderers;
    int addSortingOrder = 0;
    // Set in the template: what the piece does when it is spawned on a cell and when it explodes (animator
    // triggers, particle systems of its nodes).
    std::vector<std::function<void()>> onSpawn;
    std::vector<std::function<void()>> onExplode;

    // The sprite the piece shows normally: its own sprite renderer's when the piece is made.
    plat::SpritePtr baseSprite;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The normal sprite again, or the booster preview's sprite (a group that would leave a booster).
    void ShowBaseSprite();
    void ShowTipsSprite(plat::SpritePtr sprite);

    // Raises `onSpawn`, respectively `onExplode`.
    void Spawn();
    void Explode();
    // The landing bounce after a fall ("drop"), only while the piece is active and still stands on the board.
    void PlayDropAni(bool standsOnBoard);

    // Moves the piece to base order `order`: each renderer keeps its place relative to the others. A renderer of
    // the lists that is missing is skipped, and named in a warning the first time a sort meets it.
    void SetSortingOrder(int order);
    int GetCurSortingOrder() const { return curSortingOrder; }

    // Sets the animator trigger (nothing without an animator); `onEvent`, when given, receives the text of each
    // animation event of the piece from now on.
    void PlayAni(const std::string& trigger, std::function<void(const std::string&)> onEvent = {});
    // The destruction animation ("eliminate"); `finished` runs once, at its "eliminate_finish" event, or after
    // the guard time when the template raises none. False, and nothing runs, when the piece has no animator with
    // that trigger.
    bool Eliminate(std::function<void()> finished);
    // `done` runs once, at the piece's animation event `event` (at its next event of any name when empty), or
    // after `guardSeconds` when none comes.
    void WaitForEvent(std::string_view event, std::function<void()> done, float guardSeconds = kEliminateGuardSeconds);

    // What the piece shows, set when it is taken from its pool for a cell: a booster or a block, and its type.
    bool isBooster = false;
    int32_t type = -1;

    void OnAnimationEvent(const plat::AnimationEvent& event) override;

private:
    plat::Routine Guard(int generation, float seconds);

    int curSortingOrder = 0;
    // Whether a missing renderer of each list was named in the log (once per piece object: a copy made from
    // this piece starts unwarned).
    struct Warned {
        bool sprites = false;
        bool particles = false;
        Warned() = default;
        Warned(const Warned&) {}
        Warned& operator=(const Warned&) { return *this; }
    };
    Warned m_warned;
    // The piece's own sprite renderer and animator, as GetComponent finds them, kept until the components of the
    // scene change (the board asks for them at every landing, trigger and return). A copy looks them up afresh.
    struct Parts {
        uint64_t stamp = ~uint64_t{0};
        plat::SpriteRenderer* sprite = nullptr;
        plat::Animator* animator = nullptr;
        Parts() = default;
        Parts(const Parts&) {}
        Parts& operator=(const Parts&) { return *this; }
    };
    const Parts& OwnParts() const;
    mutable Parts m_parts;
    std::function<void(const std::string&)> m_onEvent;
    std::function<void()> m_finished;
    int m_generation = 0;
    std::string m_finishEvent; // the event that ends the wait; empty: any
};

} // namespace game
