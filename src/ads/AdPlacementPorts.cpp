/*
 * Connects the ad code to the port slots through which other modules reach it. The adapters hold
 * no state of their own: they forward to AdManager, ADUtil, Tarnwick::Ad and the login ad
 * configuration. InstallAdPlacementPorts fills the four slots and ResetAdPlacementPorts clears
 * them together with the state behind them. Which class a show is forwarded to matters, because
 * the AdManager routes move its counters and the ADUtil routes do not.
 */
#include "ads/AdPlacementPorts.h"

#include "ads/ADUtil.h"
#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/AdRewardView.h"
#include "ads/PopAdIcon.h"
#include "ads/ports/AdFacadePort.h"
#include "ads/ports/AdMediationPort.h"
#include "framework/TimeUtil.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "sdk/device/TWBase.h"

#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace game {

namespace {

// While no user info is loaded the player counts as a coin user.
bool IsCashUser() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    return user != nullptr && user->reward();
}

// Exposes the counters and the shows without the H5 check, so a page that asks for an ad here is
// not replaced by another page.
class AdManagerCounters final : public AdFacadePort {
public:
    int showAdCount() const override { return AdManager::instance().showAdCount; }
    int showInsCount() const override { return AdManager::instance().showInsCount; }
    void ShowAdInterstitial(const std::string& sceneType, std::function<void()> didHide) override {
        AdManager::ShowAdInterstitial(sceneType, std::move(didHide));
    }
    void ShowAdVideo(const std::string& sceneType, std::function<void()> didReward,
                     std::function<void()> didFail) override {
        AdManager::ShowAdVideo(sceneType, std::move(didReward), std::move(didFail));
    }
};

class MediationCounts final : public AdMediationPort {
public:
    int DailyShowCount() const override { return Tarnwick::Ad::DailyShowCount(); }
    // A read followed by a write, not an atomic step; the count belongs to the user's current
    // active day.
    void AddDailyShowCount() override { Tarnwick::Ad::SetDailyShowCount(Tarnwick::Ad::DailyShowCount() + 1); }
    std::optional<std::string> CurrentRewardedNetwork() const override {
        // Tested before RewardVideo() is called, so asking for a name does not touch the units
        // while the list is empty.
        if (Tarnwick::Ad::rewardVideoAds().empty()) return std::nullopt; // no unit yet: nothing to log about
        if (auto* unit = Tarnwick::Ad::RewardVideo()) return unit->GetNetworkName();
        return std::nullopt;
    }
};

} // namespace

void AdManagerFacade::ShowInterstitial(const std::string& placement, std::function<void()> onHide) {
    AdManager::ShowInterstitial(placement, std::move(onHide));
}

// Folds the two actions into one callback. AdManager runs only one of them, so `onDone` is called
// once, with true for a reward and false for a failure.
void AdManagerFacade::ShowVideo(const std::string& placement, std::function<void(bool)> onDone) {
    AdManager::ShowVideo(
        placement,
        [onDone] {
            if (onDone) onDone(true);
        },
        [onDone] {
            if (onDone) onDone(false);
        });
}

std::string LoginAdToday() {
    const plat::DateTime now = TimeUtil::GetRealDateTime();
    // Padded to a fixed width, so month 3 and day 7 give "03-07" and the same day always gives the
    // same text.
    return fmt::format("{:04}-{:02}-{:02}", now.Year(), now.Month(), now.Day());
}

void AdPlacementScreens::AdManagerInit() { AdManager::Init(); }

bool AdPlacementScreens::CheckLoginAdType() {
    // The next-day variant needs the server's date: unsynced, no login advertisement.
    if (!TimeUtil::IsSynced()) return false;
    // The configuration decides; this call only hands it the stored record, a random stream of its
    // own name, the user kind and the day.
    return GameContext::Current().data.adConfiguration.loginAd.CheckLoginAdType(
        plat::Prefs::Current(), plat::Random::Shared().Stream("loginAd"), IsCashUser(), LoginAdToday());
}

std::string AdPlacementScreens::GetLoginAdName() {
    return GameContext::Current().data.adConfiguration.loginAd.GetAdName(plat::Prefs::Current());
}

void AdPlacementScreens::LoginAdShowSuccess() {
    // Records the success under the same day text that CheckLoginAdType passes in, so both speak
    // of the same server day.
    GameContext::Current().data.adConfiguration.loginAd.ShowAdSuccess(plat::Prefs::Current(), LoginAdToday());
}

void AdPlacementScreens::ShowInterstitial(const std::string& placement, std::function<void()> onHide) {
    // Goes through ADUtil, unlike AdManagerFacade: no H5 page is tried and the AdManager counters
    // stay as they are.
    ADUtil::ShowInterstitial(placement, std::move(onHide));
}

void AdPlacementScreens::ShowVideo(const std::string& placement, std::function<void()> onReward,
                                   std::function<void()> onFail) {
    ADUtil::ShowVideo(placement, std::move(onReward), std::move(onFail));
}

void AdPlacementScreens::PopAdIconInit() { PopAdIcon::Init(); }

void AdPlacementScreens::OpenAdRewardView(double reward) { AdRewardView::CreateView(reward); }

void AdPlacementScreens::ShowMediationDebugger() { Tarnwick::Ad::ShowMaxMediationDebugger(); }

// The slots receive shared pointers, so nothing here has to keep the adapters alive.
void InstallAdPlacementPorts() {
    AdManagerSlot::Install(std::make_shared<AdManagerFacade>());
    AdFacade::Install(std::make_shared<AdManagerCounters>());
    AdMediation::Install(std::make_shared<MediationCounts>());
    AdScreens::Install(std::make_shared<AdPlacementScreens>());
}

void ResetAdPlacementPorts() {
    // The slots are emptied before AdManager is deleted: a call through a slot after the delete
    // would make a new AdManager by way of instance().
    AdManagerSlot::Reset();
    AdFacade::Reset();
    AdMediation::Reset();
    AdScreens::Reset();
    PopAdIcon::Reset();
    AdManager::Reset();
}

} // namespace game
