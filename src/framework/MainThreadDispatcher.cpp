/*
 * Passes actions straight to the engine's main-thread queue and separately keeps one shared
 * reference to the latest awakened dispatcher, which queueing never consults.
 */
#include "framework/MainThreadDispatcher.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Ref.h"

namespace Tarnwick {

namespace {

plat::Ref<MainThreadDispatcher>& InstanceRef() {
    static plat::Ref<MainThreadDispatcher> instance;
    return instance;
}

} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    plat::MainThreadQueue::Enqueue(std::move(action));
}

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    return InstanceRef().Get();
}

void MainThreadDispatcher::Awake() {
    InstanceRef() = this;
}

void MainThreadDispatcher::OnDestroy() {
    // If A awakes and then B, destroying A leaves B registered.
    if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

} // namespace Tarnwick
