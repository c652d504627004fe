#pragma once
// Singleton<T>: the SDK's lazily made, lock-guarded singleton base. Creation and disposal both take the class's
// lock, so threads that ask at the same time get the same object and a dispose never races a creation. The
// instance is shared: a caller that still holds it keeps it alive across a Dispose.

#include <functional>
#include <memory>
#include <mutex>

namespace Tarnwick {

namespace detail {
// Runs `act` on the main thread after `milliseconds` of real time, unless the application has stopped playing.
void WaitRealtime(int milliseconds, std::function<void()> act);
} // namespace detail

template <class T> class Singleton {
public:
    // The one instance, made with T's parameterless constructor on first use.
    static std::shared_ptr<T> Inst() {
        std::lock_guard<std::mutex> guard(instanceLock);
        if (!instance) instance = std::make_shared<T>();
        return instance;
    }
    static std::shared_ptr<T> getInstance() { return Inst(); }
    // Forgets the instance; the next request makes a new one.
    static void Dispose() {
        std::shared_ptr<T> old;
        {
            std::lock_guard<std::mutex> guard(instanceLock);
            old = std::move(instance);
        }
        // `old` is released outside the lock, so a destructor that asks for another singleton cannot deadlock.
    }

    // Waits `time` seconds of real time (whole milliseconds, truncated) without blocking, then runs `act` on the
    // main thread, unless the application has stopped playing by then. Returns at once; must be called on the
    // main thread. An exception from `act` is logged.
    static void Wait(float time, std::function<void()> act) {
        detail::WaitRealtime(static_cast<int>(time * 1000.0f), std::move(act));
    }

protected:
    Singleton() = default;

private:
    static inline std::mutex instanceLock;
    static inline std::shared_ptr<T> instance;
};

} // namespace Tarnwick
