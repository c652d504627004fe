#pragma once
// The value service's host on the engine: a component on a persistent scene object that runs the 10-second day
// check and forwards the app's pause and quit notices to ServerMgr. The check is a routine rather than an
// every-frame Update, so a headless engine can still skip idle frames.

#include "rewards/ServerMgr.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace Oriel {

class ServerMgrComponent final : public plat::Behaviour {
public:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    plat::Routine DayCheck();
};

// Creates the host object (named ServerMgr::kHostObjectName) on the running engine once; without an engine
// (tools, plain unit tests) there is no frame loop to host the service and nothing is created.
class EngineServiceHost final : public ServiceHost {
public:
    void EnsureHostObject(const std::string& name) override;
};

} // namespace Oriel
