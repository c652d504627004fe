#pragma once
// InstanceHolder<T>: the one lazily made instance of a main-thread manager or service, with the reset that tests
// use to start from a fresh one. Not locked: the managers it holds are main thread only.

#include <memory>

namespace plat {

template <class T> class InstanceHolder {
public:
    InstanceHolder() = delete;
    // The instance, made with T's parameterless constructor on first use.
    static T& Get() {
        auto& slot = Slot();
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }
    // True from the first Get until the next Reset.
    static bool Exists() { return Slot() != nullptr; }
    // Destroys the instance; the next Get makes a new one.
    static void Reset() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

} // namespace plat
