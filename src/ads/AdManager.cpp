/*
 * Routes each ad request either to an H5 page or to the ad orchestrator and makes sure it is
 * answered once. The request is logged with the current counters, the caller's actions are wrapped
 * in a Once, and the counters rise whether or not the ad later succeeds. The counted shows add the
 * withdrawal count and the toast around the caller's actions. The single AdManager object holds
 * only the counters, so the static methods all fetch it through instance().
 */
#include "ads/AdManager.h"

#include "ads/Ad.h"
#include "ads/ports/H5ReplacePort.h"
#include "cash/WithdrawMgr.h"
#include "framework/GameLogger.h"
#include "framework/ports/ToastPort.h"

#include "platform/sys/Log.h"

#include <memory>
#include <utility>

namespace game {

namespace {

// Returns the pointer by reference, so instance() can fill it and Reset() can clear it.
AdManager*& Instance() {
    static AdManager* manager = nullptr;
    return manager;
}

// Wraps `action` so that however many times the wrappers are called, it runs at most once in all.
struct Once {
    // Shared by all wrappers made from one Once, so a reward also blocks a later failure and the
    // reverse. The wrappers hold the flag themselves and keep working after the local Once is
    // gone.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::function<void()> Wrap(std::function<void()> action) const {
        return [done = done, action = std::move(action)] {
            if (*done) return;
            *done = true;
            // The flag is already set here, so an action that calls its own wrapper again does
            // nothing. An empty action still uses up the one answer.
            if (action) action();
        };
    }
};

void ShowNoAdToast() {
    if (auto* toast = game::Toast::Get()) {
        toast->Show(kNoAdAvailable);
    } else {
        plat::Log::Warning(kNoAdAvailable);
    }
}

} // namespace

AdManager& AdManager::instance() {
    if (Instance() == nullptr) Instance() = new AdManager();
    return *Instance();
}

// The next instance() starts again with counters at 0, not at the 1 that Init sets.
void AdManager::Reset() {
    delete Instance();
    Instance() = nullptr;
}

// Starting at 1 makes a counter the number of the request about to be made: the first video after
// Init logs 1 and leaves 2 behind.
void AdManager::Init() {
    AdManager& m = instance();
    m.showAdCount = 1;
    m.showVideoCount = 1;
    m.showInsCount = 1;
}

void ShowCountedVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail) {
    const Once once;
    Tarnwick::Ad::ShowVideo(
        sceneType,
        once.Wrap([didReward = std::move(didReward)] {
            // Counted before the caller's reward runs, so that action already finds this ad
            // included.
            WithdrawMgr::AddAd();
            if (didReward) didReward();
        }),
        once.Wrap([didFail = std::move(didFail)] {
            ShowNoAdToast();
            if (didFail) didFail();
        }));
}

// Both wrappers hold a copy of `done`, as either one may be the one that answers; only the close
// counts for the withdrawal tasks.
void ShowCountedInterstitial(const std::string& sceneType, std::function<void(bool)> done) {
    const Once once;
    Tarnwick::Ad::ShowInterstitial(
        sceneType,
        once.Wrap([done] {
            WithdrawMgr::AddAd();
            if (done) done(true);
        }),
        once.Wrap([done] {
            if (done) done(false);
        }));
}

void AdManager::LogVideo(const std::string& sceneType) {
    const AdManager& m = instance();
    GameLogger::LogGreen("播放激励广告" + sceneType);
    GameLogger::LogGreen("当前播放激励广告数量 " + std::to_string(m.showVideoCount));
    GameLogger::LogGreen("当前播放广告数量 " + std::to_string(m.showAdCount));
}

void AdManager::LogInterstitial(const std::string& sceneType) {
    const AdManager& m = instance();
    GameLogger::LogGreen("播放插屏广告" + sceneType);
    GameLogger::LogGreen("当前播放插屏广告数量 " + std::to_string(m.showInsCount));
    GameLogger::LogGreen("当前播放广告数量 " + std::to_string(m.showAdCount));
}

void AdManager::ShowVideo(const std::string& sceneType, std::function<void()> didReward,
                          std::function<void()> didFail) {
    LogVideo(sceneType);
    // A page answers through the same once-only wrappers, so a page that reports twice still pays once.
    const Once once;
    auto reward = once.Wrap(std::move(didReward));
    auto fail = once.Wrap(std::move(didFail));
    H5ReplacePort* h5 = H5Replace::Get();
    // With no port, or when the port declines, the network ad is shown. An accepted page gets the
    // bare actions, so neither AddAd nor the toast is run from here. The actions are passed
    // without a move because the second call may still need them.
    if (h5 == nullptr || !h5->TryReplace(H5ReplaceKind::Video, sceneType, reward, fail))
        ShowCountedVideo(sceneType, reward, fail);
    // Raised only now, so TryReplace above saw the counters without this request: the first one
    // after Init is judged at 1.
    AdManager& m = instance();
    ++m.showVideoCount;
    ++m.showAdCount;
}

void AdManager::ShowAdVideo(const std::string& sceneType, std::function<void()> didReward,
                            std::function<void()> didFail) {
    LogVideo(sceneType);
    AdManager& m = instance();
    // Raised before the show, so an answer that arrives during the call already sees this request
    // counted.
    ++m.showVideoCount;
    ++m.showAdCount;
    ShowCountedVideo(sceneType, std::move(didReward), std::move(didFail));
}

void AdManager::ShowInterstitial(const std::string& sceneType, std::function<void()> didHide) {
    LogInterstitial(sceneType);
    // The hide action stands for both ends of a page, and must still run only once.
    auto hide = Once{}.Wrap(std::move(didHide));
    H5ReplacePort* h5 = H5Replace::Get();
    // The same wrapper serves as both the success and the failure action; the network path drops
    // the shown flag, since the caller only wants to know that the ad is over.
    if (h5 == nullptr || !h5->TryReplace(H5ReplaceKind::Ins, sceneType, hide, hide))
        ShowCountedInterstitial(sceneType, [hide](bool) { hide(); });
    AdManager& m = instance();
    ++m.showInsCount;
    ++m.showAdCount;
}

void AdManager::ShowAdInterstitial(const std::string& sceneType, std::function<void()> didHide) {
    ShowAdInterstitialResult(sceneType, [didHide = std::move(didHide)](bool) {
        if (didHide) didHide();
    });
}

// Does the work for ShowAdInterstitial too, so logging and counting for both happen here, once per
// request.
void AdManager::ShowAdInterstitialResult(const std::string& sceneType, std::function<void(bool)> done) {
    LogInterstitial(sceneType);
    AdManager& m = instance();
    ++m.showInsCount;
    ++m.showAdCount;
    ShowCountedInterstitial(sceneType, std::move(done));
}

} // namespace game
