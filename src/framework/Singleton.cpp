#include "framework/Singleton.h"

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/sys/Log.h"

namespace Tarnwick::detail {

namespace {

// The scene object whose routines carry the waits; made on first use and kept across scene loads. An engine
// reset destroys it, and the next wait makes a new one.
class WaitHost final : public plat::Behaviour {};

plat::Ref<WaitHost>& Host() {
    static plat::Ref<WaitHost> host;
    return host;
}

WaitHost* GetHost() {
    plat::Ref<WaitHost>& host = Host();
    if (host.IsNull() || host->gameObject()->IsDestroyRequested()) {
        plat::GameObject* object = plat::GameObject::Create("SingletonWait");
        plat::DontDestroyOnLoad(object);
        host = plat::Ref<WaitHost>(object->AddComponent<WaitHost>());
    }
    return host.Get();
}

plat::Routine WaitThenRun(int milliseconds, std::function<void()> act) {
    co_await plat::WaitForSecondsRealtime(static_cast<float>(milliseconds) / 1000.0f);
    if (!plat::Application::isPlaying()) co_return;
    try {
        act();
    } catch (const std::exception& e) {
        plat::Log::Exception(std::string("Singleton Wait action failed: ") + e.what());
    } catch (...) {
        plat::Log::Exception("Singleton Wait action failed: unknown exception");
    }
}

} // namespace

void WaitRealtime(int milliseconds, std::function<void()> act) {
    if (!act) return;
    GetHost()->StartCoroutine(WaitThenRun(milliseconds < 0 ? 0 : milliseconds, std::move(act)));
}

} // namespace Tarnwick::detail
