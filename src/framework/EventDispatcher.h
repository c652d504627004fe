#pragma once
// EventDispatcher: the game's one process-wide bus of string-named events. A dispatch calls every handler
// registered under the exact name, in registration order, synchronously on the caller's stack. Main thread only;
// work from other threads reaches it through the main-thread queue.
//
// Sections: 1. EventObjects and MyEventHandler (bound methods)  2. EventDispatcher

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <any>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace game {

// ---- 1. Handlers ---------------------------------------------------------------------------------------------

// The payload of an event: an array of objects (an empty array stands for "none").
using EventObjects = std::vector<std::any>;

// A handle that reads null once its scene object is gone (plat::Ref<T> and the like).
template <class R, class T>
concept TargetHandle = std::copy_constructible<R> && requires(const R& r) {
    { r.Get() } -> std::convertible_to<T*>;
};

// A bound method: a target and a method. Two handlers built from the same target and the same method are equal,
// so Unregister can rebuild the one that was registered. A scene object or component target (a plat::Object) is
// always held by plat::Ref, whether the handler is built from a pointer or a Ref, and the handler is skipped once
// the target is gone; a plain object is held by pointer and must unregister before it goes.
class MyEventHandler {
public:
    using Static = void (*)(const EventObjects&);
    template <class T> using Method = void (T::*)(const EventObjects&);

    // The null handler (Register and Unregister ignore it).
    MyEventHandler() = default;
    // A static method or free function.
    MyEventHandler(Static function);
    // A method of `target`: held by Ref when it is a scene object or component, else by pointer.
    template <class T> MyEventHandler(T* target, Method<T> method);
    // A method of a scene component held by a handle; the handler does nothing once the component is gone.
    template <class T, class R>
    requires TargetHandle<R, T> MyEventHandler(const R& handle, Method<T> method);

    explicit operator bool() const { return m_thunk != nullptr; }
    // Same target and same method.
    bool operator==(const MyEventHandler& other) const;

    // Calls the method with `objs`; answers false (and calls nothing) when the target is gone.
    bool Invoke(const EventObjects& objs) const { return m_thunk(*this, objs); }
    // The method's type, which names the target's class, for error lines ("static" for a static method).
    std::string TargetTypeName() const;

private:
    // Copies of a handler are cheap (the bus copies its lists on every change): no allocation, and at most one
    // reference count for a scene target.
    using Thunk = bool (*)(const MyEventHandler&, const EventObjects&);
    static constexpr size_t kMethodBytes = 2 * sizeof(void*) + sizeof(void*);

    template <class M> void SetMethod(M method);
    template <class M> M GetMethod() const;
    template <class T> static bool CallPlain(const MyEventHandler& h, const EventObjects& objs);
    template <class T> static bool CallScene(const MyEventHandler& h, const EventObjects& objs);
    template <class T, class R> static bool CallHandle(const MyEventHandler& h, const EventObjects& objs);
    static bool CallStatic(const MyEventHandler& h, const EventObjects& objs);

    const void* m_target = nullptr;         // identity: the object, a Ref's block, or null for a static method
    const std::type_info* m_type = nullptr; // the method's type: methods of different classes never compare equal
    std::array<unsigned char, kMethodBytes> m_method{};
    Thunk m_thunk = nullptr;
    void* m_object = nullptr;             // a plain target
    plat::Ref<plat::Object> m_scene;      // a scene target
    std::shared_ptr<const void> m_handle; // a target held by another kind of handle
};

template <class M> void MyEventHandler::SetMethod(M method) {
    static_assert(sizeof(M) <= kMethodBytes, "method pointer larger than expected");
    std::memcpy(m_method.data(), &method, sizeof(M));
    m_type = &typeid(M);
}

template <class M> M MyEventHandler::GetMethod() const {
    M method;
    std::memcpy(&method, m_method.data(), sizeof(M));
    return method;
}

template <class T> bool MyEventHandler::CallPlain(const MyEventHandler& h, const EventObjects& objs) {
    (static_cast<T*>(h.m_object)->*h.GetMethod<Method<T>>())(objs);
    return true;
}

template <class T> bool MyEventHandler::CallScene(const MyEventHandler& h, const EventObjects& objs) {
    plat::Object* live = h.m_scene.Get();
    if (live == nullptr) return false;
    (static_cast<T*>(live)->*h.GetMethod<Method<T>>())(objs);
    return true;
}

template <class T, class R> bool MyEventHandler::CallHandle(const MyEventHandler& h, const EventObjects& objs) {
    T* live = static_cast<const R*>(h.m_handle.get())->Get();
    if (live == nullptr) return false;
    (live->*h.GetMethod<Method<T>>())(objs);
    return true;
}

template <class T> MyEventHandler::MyEventHandler(T* target, Method<T> method) {
    if (target == nullptr || method == nullptr) return;
    if constexpr (std::is_base_of_v<plat::Object, T>) {
        *this = MyEventHandler(plat::Ref<T>(target), method);
    } else {
        m_target = target;
        m_object = target;
        SetMethod(method);
        m_thunk = &CallPlain<T>;
    }
}

template <class T, class R>
requires TargetHandle<R, T> MyEventHandler::MyEventHandler(const R& handle, Method<T> method) {
    if (method == nullptr) return;
    if constexpr (std::is_base_of_v<plat::Object, T> && std::is_same_v<R, plat::Ref<T>>) {
        // A Ref's identity outlives its target, so a handler can still be removed after the target is gone.
        if (handle.Block() == nullptr) return;
        m_target = handle.Block();
        m_scene = plat::Ref<plat::Object>(handle);
        m_thunk = &CallScene<T>;
    } else {
        if (handle.Get() == nullptr) return;
        m_target = handle.Get();
        m_handle = std::make_shared<const R>(handle);
        m_thunk = &CallHandle<T, R>;
    }
    SetMethod(method);
}

// ---- 2. The bus ----------------------------------------------------------------------------------------------

class EventDispatcher {
public:
    // The bus, created on the first call.
    static EventDispatcher& instance();
    // Drops every entry of the bus (tests).
    static void Reset();

    // Appends `handler` to the list of `evt`, also when an equal one is already in it (it then runs twice).
    void Register(const std::string& evt, const MyEventHandler& handler);
    // Removes the last handler equal to `handler`; the entry goes when its list becomes empty.
    void Unregister(const std::string& evt, const MyEventHandler& handler);
    // Calls every handler of `evt` in registration order with `objs`. The list is the one the entry held when the
    // dispatch started, so handlers that register or unregister change only later dispatches. A handler that
    // throws is logged and the others still run; nothing reaches the caller.
    void DispatchEvent(std::string_view evt, const EventObjects& objs = {});
    // Removes the entry of `key` with all its handlers.
    void ClearEvents(const std::string& key);

    // Shorthands that build the handler in place.
    template <class T> void Register(const std::string& evt, T* target, MyEventHandler::Method<T> method) {
        Register(evt, MyEventHandler(target, method));
    }
    template <class T> void Unregister(const std::string& evt, T* target, MyEventHandler::Method<T> method) {
        Unregister(evt, MyEventHandler(target, method));
    }

    // Number of handlers registered under `evt` (0 when it has no entry).
    size_t HandlerCount(std::string_view evt) const;
    bool HasEntry(std::string_view evt) const { return HandlerCount(evt) > 0; }

private:
    EventDispatcher();
    using HandlerList = std::shared_ptr<const std::vector<MyEventHandler>>;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, HandlerList, NameHash, std::equal_to<>> listeners;
    std::string szErrorMessage;
};

} // namespace game
