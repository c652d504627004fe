/*
 * Ties the service to the engine's frame loop: a component on a lasting scene object repeats the
 * day check and passes pause and quit on to ServerMgr.
 */
#include "rewards/ServerMgrHost.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Oriel {

void ServerMgrComponent::Start() {
    StartCoroutine(DayCheck());
}

void ServerMgrComponent::OnApplicationPause(bool paused) {
    ServerMgr::OnApplicationPause(paused);
}

void ServerMgrComponent::OnApplicationQuit() {
    ServerMgr::OnApplicationQuit();
}

plat::Routine ServerMgrComponent::DayCheck() {
    while (true) {
        co_await plat::WaitForSeconds(ServerMgr::kDayCheckSeconds);
        ServerMgr::CheckDay();
    }
}

void EngineServiceHost::EnsureHostObject(const std::string& name) {
    if (plat::Engine::CurrentOrNull() == nullptr) return;
    // Each login asks for the host again; a second object would run a second day check routine.
    if (plat::GameObject::Find(name) != nullptr) return;
    plat::GameObject* host = plat::GameObject::Create(name);
    host->AddComponent<ServerMgrComponent>();
    plat::DontDestroyOnLoad(host);
}

} // namespace Oriel
