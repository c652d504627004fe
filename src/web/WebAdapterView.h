#pragma once
// WebAdapterView: the SDK's own full-screen H5 page on the reward view stack, standing in for an interstitial or
// a rewarded video. It counts the seconds the player stays after the page loaded and reports BusinessCompleted
// when the stay reached the display's trigger. Pages, weights, hours by country and the replacement rule come
// from the module "h5". WebEntrance: a floating button for cash users that becomes claimable after a countdown,
// opens such a page and books its reward. Main thread only.

#include "framework/TWView.h"
#include "platform/engine/Ref.h"
#include "platform/vendor/WebView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Image;
class Text;
class Animator;
} // namespace plat

namespace Tarnwick {
class Timer;
}

namespace game {

enum class DisplayType { Stander = 0, Reward = 1, Interstitial = 2 };

struct UrlConfig {
    int id = 0;
    std::string url;
    int weight = 0;
    std::optional<std::map<std::string, std::vector<std::vector<int>>>> activityLookup; // country -> hour pairs
    bool openLinksInExternalBrowser = false;
};

struct WebGlobalConfig {
    int begin = 0, interval = 0, max = 0;
    bool closeWithoutGAID = false;
};

struct WebEntranceConfig {
    int begin = 0, interval = 0, max = 0;
    float rewardAmount = 0.0f;
    int doubleMultiple = 0; // "double"
    int targetScore = 0, type = 0;
    std::string url;
};

// The module "h5", read afresh by each accessor (a missing key gives its default).
struct WebModule {
    static std::vector<UrlConfig> Urls();
    static std::optional<WebGlobalConfig> Global();
    static bool CloseWithoutGAID();
    static std::string PriorNetwork();
    static int RewardDuration();
    static int InsDuration();
    static std::optional<WebEntranceConfig> Entrance();
};

class WebAdapterView final : public TWView<WebAdapterView> {
public:
    static constexpr const char* kClassName = "WebAdapterView";
    static constexpr float kLoadTimeout = 10.0f;
    static constexpr const char* kDailyKeyPrefix = "BASE_DAILY_WEB_COUNT";

    static void Show(const std::string& adScene, OnViewStatusChanged onStatusChanged, int type, const std::string& url);
    static void ShowAsInterstitial(const std::string& adScene, OnViewStatusChanged onStatusChanged,
                                   const std::string& url);
    static void ShowAsRewardVideo(const std::string& adScene, OnViewStatusChanged onStatusChanged,
                                  const std::string& url);
    static bool CheckNeedShow();
    static bool InActivityRange(const UrlConfig& config);
    static bool InActivityRange();
    // A networking agent text with drawn version numbers, as the adapter's pages are requested with.
    static std::string GetUserAgent();
    static void ResetCache();

    void Layout(const std::string& adScene, DisplayType displayType, const std::string& url);
    void Start() override;
    void OnCloseBtnClicked();
    void OnDestroy() override;

    int duration() const { return m_duration; }
    bool opened() const { return m_opend; }
    plat::WebView* webView() const { return m_webView.Get(); }

private:
    void OnPageFinished();
    void OnTick();
    void OnTimeout();
    void WriteTips();
    void EndView();

    plat::Ref<plat::Image> m_progressBar;
    plat::Ref<plat::Text> m_tipsText;
    std::shared_ptr<Tarnwick::Timer> m_timer;
    int m_duration = 0;
    plat::Ref<plat::WebView> m_webView;
    float m_rewardTrigger = 0.0f;
    std::string m_adScene;
    bool m_opend = false;
    bool m_ended = false;
    DisplayType m_displayType = DisplayType::Stander;
    std::string m_targetUrl;
};

class WebEntrance final : public plat::Behaviour {
public:
    void Start() override;
    void OnClicked();
    void OnDestroy() override;
    void Check();

    bool claimable() const { return m_claimable; }
    int countdown() const { return m_countdown; }
    int opened() const { return m_opened; }

private:
    void StartCountdown(int seconds);
    void OnTick();
    void OnStatus(ViewStatus status);

    std::optional<WebEntranceConfig> m_config;
    bool m_closeWithoutGAID = false;
    int m_countdown = 0;
    int m_opened = 0;
    bool m_claimable = false;
    bool m_pageOpen = false;
    std::shared_ptr<Tarnwick::Timer> m_timer;
};

} // namespace game
