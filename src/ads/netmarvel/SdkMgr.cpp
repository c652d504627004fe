/*
 * Starts the SDK once per process state and relays task-ad requests and answers. Init builds the
 * scene objects, lets the controller find the Java class and only then sends the app id. AppTaskAd
 * stores callbacks in the shared ImpController and calls Java through it; the answers return by
 * name to OnNativeMessage, which runs the stored callback. There is one slot per kind of answer,
 * so a later request replaces the callbacks of an earlier one.
 */
#include "ads/netmarvel/SdkMgr.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"

namespace Tarnwick::netmarvel {

bool SdkMgr::_isInitialized = false;
AppTaskAd* SdkMgr::s_appTaskAd = nullptr;

namespace {

constexpr const char* kOnlyAndroid = "only support android";

ImpController* Controller() {
    return BaseController<ImpController>::Instance();
}

// Java errors are logged and answered as a failed call, never thrown into the game.
void StaticCall(const std::string& method, const plat::JavaArgs& args = {}) {
    auto* c = Controller();
    if (c == nullptr || !c->hasAndroidAdUtils()) return;
    auto r = c->CallStatic(method, args);
    if (!r.ok) plat::Log::Error("NetMarvel bridge: " + method + " failed: " + r.error);
}

} // namespace

void SdkMgr::Init(const std::string& appId) {
    if (_isInitialized) return;
    if (plat::GameObject::Find(kName) == nullptr) {
        auto* host = plat::GameObject::Create(kName);
        plat::DontDestroyOnLoad(host);
        host->AddComponent<SdkMgr>();
        s_appTaskAd = host->AddComponent<AppTaskAd>();
        auto* controller = BaseController<ImpController>::Start(host->transform());
        // Must come before InitSDK: until StartInit has stored the class name, StaticCall returns
        // without reaching Java, and the app id would not be sent.
        controller->StartInit();
    }
    InitSDK(appId);
    _isInitialized = true;
}

void SdkMgr::InitSDK(const std::string& appId) {
    StaticCall("init", {appId});
}

void SdkMgr::SetLogDebug(bool logDebug) {
    StaticCall("setLogDebug", {logDebug});
}

void SdkMgr::SetAdDebug(bool adDebug) {
    StaticCall("setAdDebug", {adDebug});
}

void SdkMgr::Reset() {
    _isInitialized = false;
    s_appTaskAd = nullptr;
    BaseController<ImpController>::ResetInstance();
}

void SdkMgr::Start() {
    plat::Log::Info("SDK begin init");
}

void ImpController::StartInit() {
    if (plat::JavaBridge::Shared().HasClass(AD_CONTROLLER_PATH)) AndroidAdUtils = AD_CONTROLLER_PATH;
}

plat::JavaResult ImpController::CallStatic(const std::string& method, const plat::JavaArgs& args) {
    // Callers that skip the hasAndroidAdUtils check get an ordinary failed result here, with the
    // same text the task-ad methods report.
    if (!AndroidAdUtils) return plat::JavaResult{false, nullptr, kOnlyAndroid};
    return plat::JavaBridge::Shared().CallStatic(*AndroidAdUtils, method, args);
}

// Each message runs its callback only if one is set, and an unknown name is ignored. The names
// don't all match the callbacks: TaskAdShowComplete gives the reward, and TaskAdLoadClose reports
// the hide.
void ImpController::OnNativeMessage(const std::string& method, const std::string& text) {
    if (method == "TaskAdLoadSuccess") {
        if (taskDidLoadedDelegate) taskDidLoadedDelegate(text);
    } else if (method == "TaskAdLoadFailure") {
        if (taskDidLoadFailDelegate) taskDidLoadFailDelegate(text);
    } else if (method == "TaskAdShowSuccess") {
        if (taskDidShowDelegate) taskDidShowDelegate();
    } else if (method == "TaskAdShowFailure") {
        if (taskDidShowFailDelegate) taskDidShowFailDelegate(text);
    } else if (method == "TaskAdShowClick") {
        if (taskDidClickDelegate) taskDidClickDelegate();
    } else if (method == "TaskAdShowComplete") {
        if (taskDidRewardDelegate) taskDidRewardDelegate();
    } else if (method == "TaskAdLoadClose") {
        if (taskDidHideDelegate) taskDidHideDelegate();
    }
}

void AppTaskAd::LoadTaskAd(const std::string& placementId, TaskDelegate::DidLoaded didLoaded,
                           TaskDelegate::DidLoadFail didFail) {
    auto* c = Controller();
    if (c) {
        // Stored before the Java call, so an answer that comes while the call is still running
        // finds them. They are copied because didFail is used again below.
        c->taskDidLoadedDelegate = didLoaded;
        c->taskDidLoadFailDelegate = didFail;
    }
    if (c == nullptr || !c->hasAndroidAdUtils()) {
        if (didFail) didFail(kOnlyAndroid);
        return;
    }
    auto r = c->CallStatic("loadTaskAd", {placementId});
    // A call that fails on the bridge is answered here, before LoadTaskAd returns.
    if (!r.ok && didFail) didFail(r.error);
}

void AppTaskAd::ShowAd(TaskDelegate::DidShow didShow, TaskDelegate::DidFail didFail, TaskDelegate::DidClick didClick,
                       TaskDelegate::DidReward didReward, TaskDelegate::DidHide didHide) {
    auto* c = Controller();
    if (c) {
        c->taskDidShowDelegate = didShow;
        c->taskDidShowFailDelegate = didFail;
        c->taskDidClickDelegate = didClick;
        c->taskDidRewardDelegate = didReward;
        c->taskDidHideDelegate = didHide;
    }
    if (c == nullptr || !c->hasAndroidAdUtils()) {
        if (didFail) didFail(kOnlyAndroid);
        return;
    }
    auto r = c->CallStatic("showAd");
    if (!r.ok && didFail) didFail(r.error);
}

void AppTaskAd::ReportAdShow(TaskDelegate::DidClick didClick) {
    // Replaces the click callback given to ShowAd; an empty didClick clears it.
    if (auto* c = Controller()) c->taskDidClickDelegate = didClick;
    StaticCall("reportAdShow");
}

void AppTaskAd::AdClicked(TaskDelegate::DidClick didClick) {
    if (auto* c = Controller()) c->taskDidClickDelegate = didClick;
    StaticCall("adClicked");
}

} // namespace Tarnwick::netmarvel
