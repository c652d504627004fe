#pragma once
// Singletion<T>: the SDK's lazily made, lock-guarded singleton base. Creation and disposal both take the class's
// lock, so threads that ask at the same time get the same object and a dispose never races a creation. The
// instance is shared: a caller that still holds it keeps it alive across a Dispose.

#include <memory>
#include <mutex>

namespace Tarnwick {

template <class T> class Singletion {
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

protected:
    Singletion() = default;

private:
    static inline std::mutex instanceLock;
    static inline std::shared_ptr<T> instance;
};

} // namespace Tarnwick
