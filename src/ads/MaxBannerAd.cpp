/*
 * Drives one MAX banner and reports its life to ADEventTracker. Init subscribes to the SDK's
 * banner events, and Show stores the callbacks and scene those events use later, so Init has to
 * come first. mCanShow links the two sides: it decides whether a finished load counts as an
 * impression or is hidden again.
 */
#include "ads/MaxBannerAd.h"

#include "ads/ADEventTracker.h"
#include "platform/sys/Log.h"
#include "platform/vendor/MaxSdk.h"
#include "sdk/backend/UtilsText.h"

namespace Tarnwick {

namespace {

void Log(const std::string& text) {
    plat::Log::Info("[TarnwickAd] " + text);
}

} // namespace

// Gives events that arrive before the first Show a request code too.
MaxBannerAd::MaxBannerAd() : mRequestCode(Utils::getuuId()) {}

// The object must already be owned by a shared_ptr, or the weak pointer is empty and the handlers
// return at once. Call it once, since each call adds another set of subscriptions.
void MaxBannerAd::Init(const ThrottleConfig& throttleConfig) {
    m_unitID = throttleConfig.banID;
    auto& events = plat::MaxSdk::Shared().Banner;
    std::weak_ptr<MaxBannerAd> weak = weak_from_this();
    events.OnAdLoadedEvent.Subscribe([weak](std::string, plat::MaxAdInfo info) {
        auto self = weak.lock();
        if (!self) return;
        Log("I got BannerAdLoadedEvent");
        ADEventTracker::OnLoaded(self->mAdType, self->mRequestCode, self->mCacheSceneType, info.NetworkName);
        // A load can finish after HideBanner; the banner is then hidden again and no impression is
        // tracked.
        if (!self->mCanShow) {
            plat::MaxSdk::Shared().HideBanner(self->m_unitID);
            return;
        }
        ADEventTracker::OnImpression(self->mAdType, self->mRequestCode, self->mCacheSceneType, info.NetworkName);
        if (self->bannerAdShow) self->bannerAdShow(self->mCacheSceneType.value_or(""));
    });
    events.OnAdLoadFailedEvent.Subscribe([weak](std::string, plat::MaxErrorInfo error) {
        auto self = weak.lock();
        if (!self) return;
        Log("I got BannerAdLoadFailedEvent, code: " + error.CodeName() + ", description : " + error.Message);
        ADEventTracker::OnLoadFailure(self->mAdType, self->mRequestCode, self->mCacheSceneType,
                                      "code:  " + error.CodeName() + ", description: " + error.Message);
        // A failure while the banner is hidden is tracked but not passed to the caller.
        if (self->mCanShow && self->bannerAdShowFail) self->bannerAdShowFail(self->mCacheSceneType.value_or(""));
    });
    events.OnAdClickedEvent.Subscribe([weak](std::string, plat::MaxAdInfo info) {
        auto self = weak.lock();
        if (!self) return;
        Log("I got BannerAdClickedEvent");
        ADEventTracker::OnClicked(self->mAdType, self->mRequestCode, self->mCacheSceneType, info.NetworkName);
    });
    events.OnAdExpandedEvent.Subscribe([](std::string, plat::MaxAdInfo) { Log("I got OnAdExpandedEvent"); });
    events.OnAdCollapsedEvent.Subscribe([](std::string, plat::MaxAdInfo) { Log("I got OnAdCollapsedEvent"); });
}

void MaxBannerAd::Show(const std::string& sceneType, ADDelegate::DidShow didShow, ADDelegate::DidFail didFail) {
    bannerAdShow = std::move(didShow);
    bannerAdShowFail = std::move(didFail);
    mCacheSceneType = sceneType;
    mCanShow = true;
    // Renewed before OnRequest, so that the request and the events after it share one code.
    mRequestCode = Utils::getuuId();
    ADEventTracker::OnRequest(mAdType, mRequestCode, mCacheSceneType);
    auto& max = plat::MaxSdk::Shared();
    // The banner is created once and reused by later shows until DestroyBanner clears the flag.
    if (!bannerCreated) {
        max.CreateBanner(m_unitID, "BottomCenter");
        bannerCreated = true;
    }
    max.ShowBanner(m_unitID);
}

void MaxBannerAd::HideBanner() {
    // Cleared before the SDK call, so that a load event from here on takes the hiding branch.
    mCanShow = false;
    plat::MaxSdk::Shared().HideBanner(m_unitID);
}

void MaxBannerAd::DestroyBanner() {
    mCanShow = false;
    bannerCreated = false;
    plat::MaxSdk::Shared().DestroyBanner(m_unitID);
}

} // namespace Tarnwick
