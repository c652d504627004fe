#pragma once
// MainThreadDispatcher: the bridge from foreign threads (advertising callbacks) into the game. Enqueue hands an
// action to the main-thread queue from any thread; the engine drains that queue at the start of every frame,
// whether or not a dispatcher exists, running the actions outside the queue's lock. An action that throws is
// logged and the actions behind it run at the next frame's drain.

#include "platform/engine/Behaviour.h"

#include <functional>

namespace Tarnwick {

class MainThreadDispatcher final : public plat::Behaviour {
public:
    // Appends `action` to the main-thread queue (any thread). A null action is skipped when drained.
    static void Enqueue(std::function<void()> action);
    // The dispatcher that came to life last, or null; nothing depends on it.
    static MainThreadDispatcher* Instance();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Tarnwick
