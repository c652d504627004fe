#pragma once
// GameLoader: the start-up behaviour on the boot object. It starts the SDK (login, strategy, value service, ads)
// and, side by side, loads the six asset bundles and the managers that need them; whichever of the two finishes
// second performs the join, once: the configuration modules, the H5 managers, the level manager with the stored
// level counter, the withdrawal bookkeeping, and the login advertisement decision, after which the game is
// entered and the main view opens. It also sends the one ad-conversion request of the launch. Main thread only.

#include "framework/EventDispatcher.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

#include <string>

namespace Tarnwick {
class UserInfo;
}

namespace game {

class AssetBundleMgr;

class GameLoader final : public plat::Behaviour {
public:
    static constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";

    void Start() override;
    void OnDestroy() override;

    // The steps of the start-up (public for tests, which drive the two halves in either order).
    void OnSdkCompleted(Tarnwick::UserInfo& user);
    void LoadResourcesComplete();
    void OnInitialize();
    void LoadAdSuccess(const EventObjects& objs);
    void ShowAd(const std::string& adType);
    void EnterGame();

    // The address of the conversion request for a server time (seconds).
    static std::string ConversionUrl(double serverTimeStamp);

    bool sdkComplete = false;
    bool resourcesComplete = false;
    bool isInitialize = false;
    bool isLoadAdSuccess = false;
    std::string adType;
    // The join has run (a second SDK completion must not run it again).
    bool joined() const { return m_joined; }
    // The game has been entered (the main view asked for).
    bool entered() const { return m_entered; }

private:
    plat::Routine LoadResources();
    plat::Routine ConversionRequest(double serverTimeStamp);
    plat::Routine LoginAdWait();
    void Unregister();

    AssetBundleMgr* assetBundleMgr = nullptr;
    bool m_registered = false;
    bool m_joined = false;
    bool m_entered = false;
    bool m_conversionStarted = false;
};

} // namespace game
