#pragma once
// Ref<T>: the handle code keeps to a scene object or component instead of a raw pointer. It reads null once its
// target has been destroyed (at the end of the frame of a Destroy, or at once for DestroyImmediate), so a stored
// handle never dangles. Two Refs to one target compare equal, also after the target is gone.
//
// Copying a Ref is one atomic increment, so Refs may be copied and dropped on any thread (inside actions handed
// to the main-thread queue); reading the target is main-thread only.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace plat {

class Object;

namespace detail {

// Shared between an object and every Ref to it; the object clears `object` when it goes.
struct RefBlock {
    Object* object = nullptr;
    std::atomic<int> refs{1};

    void Retain() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

detail::RefBlock* BlockOf(const Object* object) noexcept;

} // namespace detail

template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // A handle to `target` (null for a null pointer).
    Ref(T* target) noexcept : m_block(target ? detail::BlockOf(target) : nullptr) {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs a scene object or component type");
        if (m_block) m_block->Retain();
    }
    Ref(const Ref& other) noexcept : m_block(other.m_block) {
        if (m_block) m_block->Retain();
    }
    Ref(Ref&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    // Upcast, like pointer conversion.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
    noexcept : m_block(other.Block()) {
        if (m_block) m_block->Retain();
    }
    ~Ref() {
        if (m_block) m_block->Release();
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(m_block, other.m_block);
        return *this;
    }

    // The target, or null once it is destroyed.
    T* Get() const noexcept { return (m_block && m_block->object) ? static_cast<T*>(m_block->object) : nullptr; }
    T* operator->() const noexcept {
        T* target = Get();
        assert(target && "Ref to a destroyed or missing target");
        return target;
    }
    T& operator*() const noexcept { return *operator->(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // True when the Ref names no target or its target is gone.
    bool IsNull() const noexcept { return Get() == nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_block == b.m_block; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

    detail::RefBlock* Block() const noexcept { return m_block; }

private:
    detail::RefBlock* m_block = nullptr;
};

// A checked downcast: a Ref to the same target when it is a T, else null.
template <class T, class U> Ref<T> RefCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.Get()));
}

} // namespace plat

template <class T> struct std::hash<plat::Ref<T>> {
    size_t operator()(const plat::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Block()); }
};
