#pragma once
// The NetMarvel bridge's start-up and task-ad channel. SdkMgr::Init makes (once) the "SdkMgr" scene object with the
// SdkMgr and AppTaskAd components and the "ImpController" child that opens the SDK's Java controller class, then
// starts the SDK with the app id. Java calls are made only where the Android side is there (the controller class
// exists on the bridge); elsewhere the task-ad load and show fail with "only support android". Main thread only.

#include "ads/BaseController.h"
#include "platform/engine/Behaviour.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/NetMarvelSdk.h"

#include <functional>
#include <optional>
#include <string>

namespace Tarnwick::netmarvel {

class AppTaskAd;

// The bridge's own callback types (the game's ADDelegate of the ad units is another family).
namespace TaskDelegate {
using DidLoaded = std::function<void(const std::string& offerJson)>;
using DidLoadFail = std::function<void(const std::string& msg)>;
using DidShow = std::function<void()>;
using DidFail = std::function<void(const std::string& msg)>;
using DidClick = std::function<void()>;
using DidReward = std::function<void()>;
using DidHide = std::function<void()>;
} // namespace TaskDelegate

class SdkMgr final : public plat::Behaviour {
public:
    static constexpr const char* kName = "SdkMgr";

    static void Init(const std::string& appId);
    static void InitSDK(const std::string& appId);
    static void SetLogDebug(bool logDebug);
    static void SetAdDebug(bool adDebug);
    static bool isInitialized() { return _isInitialized; }
    static AppTaskAd* appTaskAd() { return s_appTaskAd; }
    // Forgets the start-up (tests).
    static void Reset();

    void Start() override;

private:
    static bool _isInitialized;
    static AppTaskAd* s_appTaskAd;
};

class ImpController final : public plat::NativeMessageReceiver {
public:
    static constexpr const char* kName = "ImpController";
    static constexpr const char* AD_CONTROLLER_PATH = plat::NetMarvelSdk::kControllerClass;

    // Opens the controller class where the Android side is there.
    void StartInit();
    // The controller class for static calls, when open.
    bool hasAndroidAdUtils() const { return AndroidAdUtils.has_value(); }
    plat::JavaResult CallStatic(const std::string& method, const plat::JavaArgs& args = {});
    // The task-ad answers of the Java side.
    void OnNativeMessage(const std::string& method, const std::string& text) override;

    std::optional<std::string> AndroidAdUtils;
    TaskDelegate::DidLoaded taskDidLoadedDelegate;
    TaskDelegate::DidLoadFail taskDidLoadFailDelegate;
    TaskDelegate::DidShow taskDidShowDelegate;
    TaskDelegate::DidFail taskDidShowFailDelegate;
    TaskDelegate::DidClick taskDidClickDelegate;
    TaskDelegate::DidReward taskDidRewardDelegate;
    TaskDelegate::DidHide taskDidHideDelegate;
};

// Task ads (the game calls none of them).
class AppTaskAd final : public plat::Behaviour {
public:
    static void LoadTaskAd(const std::string& placementId, TaskDelegate::DidLoaded didLoaded,
                           TaskDelegate::DidLoadFail didFail);
    static void ShowAd(TaskDelegate::DidShow didShow, TaskDelegate::DidFail didFail, TaskDelegate::DidClick didClick,
                       TaskDelegate::DidReward didReward, TaskDelegate::DidHide didHide);
    static void ReportAdShow(TaskDelegate::DidClick didClick);
    static void AdClicked(TaskDelegate::DidClick didClick);
};

} // namespace Tarnwick::netmarvel
