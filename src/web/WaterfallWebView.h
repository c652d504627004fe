#pragma once
// WaterfallWebView: the screen that shows one waterfall H5 page in the embedded web view below a top band with a
// countdown and a close button. The page must finish loading within kLoadTimeout seconds; the player earns the
// placement's reward by keeping it open for the URL's rewardTime seconds after that. WebViewPreLoader keeps
// hidden, already loaded views per URL so the H5-game entrance can show its page at once. Main thread only.

#include "framework/BasePanel.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/vendor/WebView.h"
#include "web/WaterfallH5Config.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Button;
class Text;
} // namespace plat

namespace Tarnwick {
class Timer;
}

namespace game {

class WaterfallWebView final : public BasePanel {
public:
    static constexpr const char* m_viewName = "WaterfallWebView";
    static constexpr int m_reaId = 67;
    static constexpr float kLoadTimeout = 10.0f;

    // Opens the page; none (after didFail) without a network, or while another page is open (that one keeps its
    // callbacks; this caller's didFail runs).
    static WaterfallWebView* CreateView(const std::string& adScene, const H5UrlConfig& url,
                                        std::function<void()> didReward, std::function<void()> didFail, bool preLoad);

    void OnShow(plat::GameObject* obj) override;
    void OnPageFinished(plat::WebView* view, int statusCode, const std::string& url);
    void OnMessageReceived(plat::WebView* view, const plat::WebViewMessage& message);
    bool OnWebViewClosed(plat::WebView* view);
    void OnCloseBtnClicked();
    void OnTimeStep();
    static plat::Rect GetFrame();
    void Close();
    void OnDestroy() override;

    // Read by tests and the scenario.
    int duration() const { return m_duration; }
    bool opened() const { return m_opend; }
    plat::WebView* webView() const { return m_webView.Get(); }
    bool fromPreloader() const { return m_fromPreloader; }

private:
    void OnLoadTimeout();
    void WriteCountdown();
    void StopTimer();
    void Finish();

    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Text> m_tipsText;
    plat::Ref<plat::Button> m_closeBtn;
    std::shared_ptr<Tarnwick::Timer> m_timer;
    plat::Ref<plat::WebView> m_webView;
    int m_duration = 0;
    float m_rewardTrigger = 0.0f;
    bool m_opend = false;
    bool m_closed = false;
    bool m_fromPreloader = false;

    // This opening's request, taken from the class fields when the show step runs.
    std::string m_adScene;
    H5UrlConfig m_h5UrlConfig;
    std::function<void()> m_didReward;
    std::function<void()> m_didFail;
    bool m_withReward = false;
    bool m_taken = false; // the show step has taken its request
};

class WebViewPreLoader final : public plat::Behaviour {
public:
    static WebViewPreLoader& Instance();
    static void Reset();

    void PreLoad(const H5UrlConfig& url);
    plat::WebView* Spawn(const H5UrlConfig& url);
    void Despawn(const H5UrlConfig& url);
    bool HasReady(const std::string& urlText) const;

private:
    std::map<std::string, plat::Ref<plat::WebView>> webViewDic;
    static inline plat::Ref<WebViewPreLoader> m_instance;
};

} // namespace game
