/*
 * Loads the configuration and its icons, then serves each placement by opening an H5 page or, when
 * no URL is chosen, a fallback ad. Init or SetConfig has to run first; until then the three show
 * methods go straight to didFail. A show is counted before its URL is chosen, and the callbacks
 * are moved along to whichever page or ad ends up using them. The shown event is raised here on
 * the fallback paths only, since a page raises it itself once it has loaded.
 */
#include "web/WaterfallH5Manager.h"

#include "ads/ports/AdFacadePort.h"
#include "framework/EventDispatcher.h"
#include "framework/GameLogger.h"
#include "sdk/device/SDK.h"
#include "web/H5Env.h"
#include "web/WaterFallH5Helper.h"
#include "web/WaterfallWebView.h"
#include "web/WebConstants.h"
#include "web/WebImageManager.h"

namespace game {

namespace {

std::unique_ptr<WaterfallH5Manager>& Holder() {
    static std::unique_ptr<WaterfallH5Manager> instance;
    return instance;
}

void RaiseShown() { EventDispatcher::instance().DispatchEvent(kEvtWaterfallWebViewShow); }

// Without a facade didHide runs at once. Callers pass their reward action as didHide, so the
// player is still rewarded; ShowVideo in the same case reports failure instead.
void ShowInterstitial(const std::string& scene, std::function<void()> didHide) {
    if (auto* facade = AdFacade::Get())
        facade->ShowAdInterstitial(scene, std::move(didHide));
    else if (didHide)
        didHide();
}

void ShowVideo(const std::string& scene, std::function<void()> didReward, std::function<void()> didFail) {
    if (auto* facade = AdFacade::Get())
        facade->ShowAdVideo(scene, std::move(didReward), std::move(didFail));
    else if (didFail)
        didFail();
}

} // namespace

WaterfallH5Manager& WaterfallH5Manager::Instance() {
    auto& h = Holder();
    if (!h) h = std::make_unique<WaterfallH5Manager>();
    return *h;
}

// References from Instance() and pointers from config() dangle after this. The next Instance()
// call builds a new manager with no configuration.
void WaterfallH5Manager::Reset() { Holder().reset(); }

void WaterfallH5Manager::Init() {
    const std::string text = H5Env::module(kModuleWaterfall);
    GameLogger::Log(text);
    std::string error;
    waterfallH5Cfg = WaterfallH5Config::FromJson(text, error);
    if (!waterfallH5Cfg)
        GameLogger::LogError(std::string(kModuleWaterfall) + " cannot be read (" + error +
                             "): no H5 page shows and no advertisement is replaced");
    // Cleared before the early return, so a second Init with an unreadable module does not keep
    // the icons of the first.
    IconSprites.clear();
    if (!waterfallH5Cfg) return;
    auto& loader = WebImageManager::Instance();
    for (const auto& picture : waterfallH5Cfg->pictures) {
        const int id = picture.id;
        loader.LoadImage(
            picture.url,
            [id](plat::SpritePtr sprite) {
                // The manager is looked up again instead of capturing this, which could be gone
                // after Reset. With two pictures of the same id, the one whose callback runs first
                // is kept, whatever their order in the list.
                if (sprite) Instance().IconSprites.emplace(id, std::move(sprite)); // the first one stays
            },
            loader.gameObject());
    }
}

// Null stands for both an unknown id and a picture that has not arrived, so callers must handle
// it.
plat::SpritePtr WaterfallH5Manager::GetIcon(int pictureId) const {
    const auto it = IconSprites.find(pictureId);
    return it == IconSprites.end() ? nullptr : it->second;
}

bool WaterfallH5Manager::CheckNeedReplace(MaxAdType adType, std::optional<H5UrlConfig>& url) const {
    // Emptied first, so without a configuration the caller does not go on with a URL from an
    // earlier check.
    url.reset();
    if (!waterfallH5Cfg) return false;
    return waterfallH5Cfg->maxReplaceConfig.CheckNeedReplace(adType, url);
}

std::array<int, 2> WaterfallH5Manager::GetAdTypeLimit(const std::string& adType) const {
    return WaterFallH5Helper::GetAdTypeLimit(adType);
}

void WaterfallH5Manager::ShowEnter(const EnterH5Control& control, const char* scene, bool preload,
                                   std::function<void()> didReward, std::function<void()> didFail) {
    // Level and count are written before the outcome is known: a page that later times out still
    // uses up one show, taking a count of 2 to 3. GetUrl must set url whenever it reports success,
    // as it is dereferenced unchecked.
    control.SetLastShowLevel(H5Env::level());
    control.TodayShowSuccessCount().Increase();
    const auto choice = control.GetUrl(false);
    if (choice.success) {
        WaterfallWebView::CreateView(scene, *choice.url, std::move(didReward), std::move(didFail), preload);
        return;
    }
    RaiseShown();
    switch (choice.fallback) {
    // An interstitial has no failure path here: the reward action runs as its hide action and
    // didFail is dropped.
    case MaxAdType::Ins: ShowInterstitial(scene, std::move(didReward)); break;
    case MaxAdType::Video: ShowVideo(scene, std::move(didReward), std::move(didFail)); break;
    case MaxAdType::None:
        if (didReward) didReward();
        break;
    }
}

void WaterfallH5Manager::ShowEnterWebView(std::function<void()> didReward, std::function<void()> didFail) {
    if (!waterfallH5Cfg) {
        if (didFail) didFail();
        return;
    }
    ShowEnter(waterfallH5Cfg->enterH5Config, kSceneEnter, false, std::move(didReward), std::move(didFail));
}

void WaterfallH5Manager::ShowEnterH5GameWebView(std::function<void()> didReward, std::function<void()> didFail) {
    if (!waterfallH5Cfg) {
        if (didFail) didFail();
        return;
    }
    const auto& control = waterfallH5Cfg->enterH5GameConfig;
    // Preloading is offered to this entrance alone, because WebViewPreLoader builds its addresses
    // with this entrance's scene.
    ShowEnter(control, kSceneEnterH5Game, control.preLoadSwitch == 1, std::move(didReward), std::move(didFail));
}

void WaterfallH5Manager::ShowPopWebView(std::function<void()> didReward, std::function<void()> didFail) {
    if (!waterfallH5Cfg) {
        if (didFail) didFail();
        return;
    }
    const auto& control = waterfallH5Cfg->popH5Config;
    PopH5Control::todayShowSuccessCount.Increase();
    const auto choice = control.GetUrl(false);
    if (choice.success) {
        WaterfallWebView::CreateView(kScenePop, *choice.url, std::move(didReward), std::move(didFail), false);
        return;
    }
    // Unlike in ShowEnter, the shown event follows the ad request or the reward. For a video it is
    // raised only when the reward comes, so a failed video raises none.
    switch (choice.fallback) {
    case MaxAdType::Ins:
        ShowInterstitial(kScenePop, std::move(didReward));
        RaiseShown();
        break;
    case MaxAdType::Video:
        ShowVideo(
            kScenePop,
            [didReward = std::move(didReward)] {
                RaiseShown();
                if (didReward) didReward();
            },
            std::move(didFail));
        break;
    case MaxAdType::None:
        if (didReward) didReward();
        RaiseShown();
        break;
    }
}

} // namespace game
