#pragma once
// Tweens: values that move from where they are to a target over a time, sampled once per frame by the engine
// (after routines, before animators). A tween waits its delay, then runs `duration` seconds per loop with its
// ease (out-quadratic unless set), and ends on the exact target value before OnComplete runs. A tween whose
// target has been destroyed stops silently (no OnComplete). Time is scaled unless SetUnscaled.
//
//   plat::Tween::Move(piece->transform(), target, 0.3f).SetEase(plat::Ease::InQuad).OnComplete([..] {..});
//   int id = plat::Tween::Value(panel, 0.0f, 1.0f, 0.4f, [..](float v) {..}).id();
//   plat::Tween::Kill(id);
//
// The start value is read when the delay ends (the first frame after creation when there is none). While the
// headless engine fast-forwards, tweens are still sampled on every frame it skips (only the tween step runs
// there), except that moves, scales, turns and paths without OnUpdate are sampled once when the skipping ends
// (each sample overwrites the last); a tween's start and end are frames the engine runs in full. So setters and OnUpdate callbacks should
// only write state: anything else they start waits for the next full frame.
//
// Sections: 1. Callbacks  2. Tween handle  3. Factories  4. Sequence

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

class Sequence;
class Transform;

enum class LoopType { Restart, Yoyo };

// ---- 1. Callbacks -------------------------------------------------------------------------------------------------

// A tween's callback: any callable taking nothing, held inside the tween when its captures fit (a handful of
// pointers and handles), so that a tween and its callbacks cost no allocation of their own. Move-only; empty when
// made from nothing, a null pointer or an empty std::function.
class TweenCallback {
public:
    TweenCallback() noexcept = default;
    TweenCallback(std::nullptr_t) noexcept {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
        TweenCallback(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(m_storage)) D(std::forward<F>(f));
            m_ops = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(m_storage)) D*(new D(std::forward<F>(f)));
            m_ops = &kHeapOps<D>;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const noexcept { return m_ops != nullptr; }
    void operator()() { m_ops->invoke(m_storage); }
    // Drops the callable (and what it holds).
    void Reset() noexcept {
        if (!m_ops) return;
        const Ops* ops = m_ops;
        m_ops = nullptr;
        ops->destroy(m_storage);
    }

private:
    static constexpr size_t kInline = 48;
    struct Ops {
        void (*invoke)(void* storage);
        void (*move)(void* from, void* to) noexcept; // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };
    template <class D> static constexpr bool Fits() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    static constexpr Ops kInlineOps{
        [](void* s) { (*static_cast<D*>(s))(); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* s) noexcept { static_cast<D*>(s)->~D(); }};
    template <class D>
    static constexpr Ops kHeapOps{[](void* s) { (**static_cast<D**>(s))(); },
                                  [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
                                  [](void* s) noexcept { delete *static_cast<D**>(s); }};
    void Take(TweenCallback& other) noexcept {
        if (!other.m_ops) return;
        other.m_ops->move(other.m_storage, m_storage);
        m_ops = std::exchange(other.m_ops, nullptr);
    }

    alignas(std::max_align_t) unsigned char m_storage[kInline];
    const Ops* m_ops = nullptr;
};

// ---- 2. Tween handle ----------------------------------------------------------------------------------------------

// Names one tween. The setters apply while it has not ended and answer the handle for chaining.
class Tween {
public:
    Tween() = default;
    int id() const { return m_id; }
    bool IsActive() const { return IsActive(m_id); }

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting, counted from creation.
    Tween& SetDelay(float seconds);
    // Runs `loops` times (-1: for ever); Yoyo runs every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Counts unscaled time (runs while the time scale is 0).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(TweenCallback action);
    // Runs after every sample.
    Tween& OnUpdate(TweenCallback action);
    // Ends the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false) { Kill(m_id, complete); }

    static bool IsActive(int id);
    static void Kill(int id, bool complete = false);
    // Kills every tween on `target`; answers how many.
    static int KillTweensOf(const Ref<Object>& target, bool complete = false);

    // ---- 3. Factories
    // World position, local position, local scale, local z angle (degrees) of `target`.
    static Tween Move(Transform* target, Vector3 to, float duration);
    static Tween LocalMove(Transform* target, Vector3 to, float duration);
    static Tween Scale(Transform* target, Vector3 to, float duration);
    static Tween LocalRotateZ(Transform* target, float angle, float duration);
    // A Catmull-Rom curve from the current position through `points` (world, or local with `local`); each
    // segment takes an equal share of the time.
    static Tween Path(Transform* target, std::vector<Vector3> points, float duration, bool local = false);
    // A number read through `getter` at the start and written through `setter`; `target` (may be null) is the
    // owner whose destruction stops the tween.
    static Tween To(const Ref<Object>& target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);
    // A number from `from` to `to`, handed to `setter` on every sample.
    static Tween Value(const Ref<Object>& target, float from, float to, float duration,
                       std::function<void(float)> setter);
    // A colour through a getter and setter (the component that has the colour), and its alpha alone.
    static Tween ColorTo(const Ref<Object>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color to, float duration);
    static Tween Fade(const Ref<Object>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                      float alpha, float duration);
    // An empty timeline (linear unless eased).
    static Sequence NewSequence();

protected:
    explicit Tween(int id) : m_id(id) {}
    int m_id = 0;
};

// ---- 4. Sequence --------------------------------------------------------------------------------------------------

// A timeline of tweens placed at times; the timeline's ease shapes its own time, and each tween keeps its own
// ease inside its span. A tween put into a sequence is driven by it alone (killing it alone does nothing).
// A sequence plays once (SetLoops does not apply to it) and takes tweens only before its first frame.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Places `tween` at `at` seconds from the start of the timeline.
    Sequence& Insert(float at, Tween tween);
    // Places `tween` at the current end of the timeline.
    Sequence& Append(Tween tween);
    // The timeline's length in seconds (one loop).
    float Duration() const;

private:
    friend class Tween;
    explicit Sequence(int id) : Tween(id) {}
};

} // namespace plat
