#pragma once
// Events: the SDK's own typed notification hub. Each event is an ordered list of handlers; a raise calls every
// handler of a snapshot of the list, in subscription order, on the caller's stack. Subscribing an equal handler
// twice keeps one; unsubscribing one that is absent does nothing. Lists are replaced with a compare-and-exchange
// loop, so a subscription from another thread is never lost.
//
// A handler's identity is (target, key): an object and a member function, or a free function, or any target
// pointer with a key the caller picks for a lambda.

#include "platform/sys/Log.h"
#include "sdk/backend/ConversionData.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick {

template <class... Args> class SdkEvent {
public:
    struct Handler {
        const void* target = nullptr;
        std::string key;
        std::function<void(Args...)> call;
    };

    SdkEvent() : m_list(std::make_shared<const List>()) {}

    // Adds a handler with the identity (target, key) unless an equal one is subscribed.
    void Subscribe(const void* target, std::string key, std::function<void(Args...)> call) {
        Handler handler{target, std::move(key), std::move(call)};
        Replace([&](const List& old, List& next) {
            for (const auto& h : old)
                if (h.target == handler.target && h.key == handler.key) return false;
            next = old;
            next.push_back(handler);
            return true;
        });
    }
    template <class C, class... P> void Subscribe(C* object, void (C::*method)(P...)) {
        static_assert(sizeof...(P) == sizeof...(Args), "the handler takes the event's arguments");
        Subscribe(object, MethodKey(method), [object, method](Args... args) { (object->*method)(args...); });
    }
    void Subscribe(void (*function)(Args...)) { Subscribe(reinterpret_cast<const void*>(function), "fn", function); }

    void Unsubscribe(const void* target, const std::string& key) {
        Replace([&](const List& old, List& next) {
            bool found = false;
            for (const auto& h : old) {
                if (!found && h.target == target && h.key == key)
                    found = true;
                else
                    next.push_back(h);
            }
            return found;
        });
    }
    template <class C, class... P> void Unsubscribe(C* object, void (C::*method)(P...)) {
        Unsubscribe(object, MethodKey(method));
    }
    void Unsubscribe(void (*function)(Args...)) { Unsubscribe(reinterpret_cast<const void*>(function), "fn"); }

    // Calls every handler of the current list, in order. A handler that throws ends the raise; the exception is
    // logged here rather than thrown into the raiser.
    void Raise(Args... args) const {
        auto snapshot = std::atomic_load(&m_list);
        try {
            for (const auto& h : *snapshot) h.call(args...);
        } catch (const std::exception& e) {
            plat::Log::Exception(std::string("Events: a handler threw: ") + e.what());
        } catch (...) {
            plat::Log::Exception("Events: a handler threw");
        }
    }

    size_t Count() const { return std::atomic_load(&m_list)->size(); }
    void Clear() { std::atomic_store(&m_list, std::make_shared<const List>()); }

private:
    using List = std::vector<Handler>;

    template <class M> static std::string MethodKey(M method) {
        return std::string(reinterpret_cast<const char*>(&method), sizeof method);
    }

    // `edit` fills `next` from `old` and answers whether anything changed.
    template <class Edit> void Replace(Edit edit) {
        auto old = std::atomic_load(&m_list);
        for (;;) {
            List next;
            if (!edit(*old, next)) return;
            auto replacement = std::make_shared<const List>(std::move(next));
            if (std::atomic_compare_exchange_weak(&m_list, &old, replacement)) return;
        }
    }

    std::shared_ptr<const List> m_list;
};

class Events {
public:
    static SdkEvent<ConversionData> onConversionDataFinish;
    static SdkEvent<std::string> onFirebaseTokenReceived;
    static SdkEvent<std::string, std::string> onRemoteKVReceived;
    static SdkEvent<std::string, std::string> onRemoteMessageReceived;
    static SdkEvent<bool> onAdShowEvent;
    static SdkEvent<> onLoginCompleted;
    // Slots without a subscription operation: raising them has no effect.
    static SdkEvent<double> onRevenuePaid;
    static SdkEvent<std::string, int> onUIRootUpdate;

    static void OnConversionDataFinish(const ConversionData& data) { onConversionDataFinish.Raise(data); }
    static void OnFirebaseTokenReceived(const std::string& token) { onFirebaseTokenReceived.Raise(token); }
    static void OnRemoteKVReceived(const std::string& key, const std::string& value) {
        onRemoteKVReceived.Raise(key, value);
    }
    static void OnRemoteMessageReceived(const std::string& title, const std::string& body) {
        onRemoteMessageReceived.Raise(title, body);
    }
    static void OnAdShow(bool shown) { onAdShowEvent.Raise(shown); }
    static void OnLoginCompleted() { onLoginCompleted.Raise(); }
    static void OnRevenuePaid(double show) { onRevenuePaid.Raise(show); }
    static void OnUIRootUpdate(const std::string& name, int count) { onUIRootUpdate.Raise(name, count); }

    // Empties every list (tests).
    static void Reset();
};

} // namespace Tarnwick
