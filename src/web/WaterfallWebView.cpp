/*
 * Runs one H5 page from request to close and keeps preloaded views for reuse. CreateView parks the
 * request in a shared slot, and OnShow takes it from there when the panel appears, sets up the
 * view and starts the load time-out. Once the page has loaded, the same timer is turned into a
 * one-second countdown. Closing and timing out both go through m_closed, so a request gets its
 * reward or failure once, and m_opend keeps a loaded page from being counted twice or timed out.
 */
#include "web/WaterfallWebView.h"

#include "framework/EventDispatcher.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "framework/util/GameTrackUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vendor/WebView.h"
#include "sdk/backend/Timer.h"
#include "web/H5Env.h"
#include "web/WaterFallH5Helper.h"
#include "web/WebConstants.h"

#include <fmt/format.h>

namespace game {

namespace {

// The request CreateView hands to the next show step.
struct PendingOpen {
    bool preLoad = false;
    bool withReward = false;
    std::string adScene;
    H5UrlConfig url;
    std::function<void()> didReward;
    std::function<void()> didFail;
};

// Holds one request at a time. Whoever takes it also empties it, so the callbacks and whatever
// they capture are not kept alive in this static.
PendingOpen& Pending() {
    static PendingOpen p;
    return p;
}

std::string Term(std::string_view term, int done, float trigger) {
    const std::string text = plat::Localization::Translate(term);
    try {
        // The translated text is a format string known only at run time, hence fmt::runtime. A
        // faulty translation makes fmt throw, and the player then sees the raw text instead of
        // losing the page.
        return fmt::format(fmt::runtime(text), done, trigger);
    } catch (const std::exception&) {
        GameLogger::LogError("a countdown term cannot be formatted: " + std::string(term));
        return text;
    }
}

void LoadFormatted(plat::WebView* view, const H5UrlConfig& url, const std::string& adScene) {
    const auto address = WaterFallH5Helper::FormatUrl(url.url, H5Env::gaid(), adScene, H5Env::channel());
    // A template that cannot be formatted loads nothing; the load time-out then ends the page.
    view->Load(address.value_or(std::string()));
}

} // namespace

// Returns null when the network is unreachable or the panel cannot open; didFail has then already
// run, so the caller must not report the failure again.
WaterfallWebView* WaterfallWebView::CreateView(const std::string& adScene, const H5UrlConfig& url,
                                               std::function<void()> didReward, std::function<void()> didFail,
                                               bool preLoad) {
    if (!H5Env::reachable()) {
        if (didFail) didFail();
        return nullptr;
    }
    auto& p = Pending();
    p = PendingOpen{preLoad, url.rewardSwitch == 1, adScene, url, std::move(didReward), std::move(didFail)};
    GameLogger::Log("当前展示链接：" + url.adType);
    // A page already open takes the new request's fields as they are; no second show step runs, so the page on
    // screen stays and its reward or failure now goes to the new request's actions.
    if (auto* open = dynamic_cast<WaterfallWebView*>(PanelManager::instance().GetPanel(m_viewName));
        open != nullptr && open->m_taken) {
        // m_taken is set by OnShow. A panel without it has not read the slot yet, so the request
        // is left there for it instead of being copied here.
        open->m_adScene = p.adScene;
        open->m_h5UrlConfig = p.url;
        open->m_didReward = std::move(p.didReward);
        open->m_didFail = std::move(p.didFail);
        open->m_withReward = p.withReward;
        p = PendingOpen{};
        return open;
    }
    auto* panel = PanelManager::instance().ShowPanel<WaterfallWebView>(m_viewName, m_reaId, 0);
    if (panel == nullptr) {
        GameLogger::LogError("the H5 page screen cannot be opened");
        // Taken out and the slot emptied before the call, because didFail may call CreateView
        // again and fill the slot with a new request.
        auto fail = std::move(p.didFail);
        p = PendingOpen{};
        if (fail) fail();
    }
    return panel;
}

void WaterfallWebView::OnShow(plat::GameObject* obj) {
    auto& p = Pending();
    m_adScene = p.adScene;
    m_h5UrlConfig = p.url;
    m_didReward = std::move(p.didReward);
    m_didFail = std::move(p.didFail);
    m_withReward = p.withReward;
    // Copied before the slot is emptied on the next line; the choice of view further down still
    // needs it.
    const bool preLoad = p.preLoad;
    p = PendingOpen{};
    m_taken = true;

    // The handlers below hold this Ref rather than a raw pointer and test Get() on each call,
    // since the view or timer may call back when the panel is gone.
    plat::Ref<WaterfallWebView> self(this);
    if (auto* binder = obj ? obj->GetComponent<PrefabBinder>() : nullptr) {
        root = plat::Ref<plat::GameObject>(binder->GetGameObject("root"));
        m_tipsText = plat::Ref<plat::Text>(binder->GetObj<plat::Text>("countdownText"));
        m_closeBtn = plat::Ref<plat::Button>(binder->SetBtnClick("closeBtn", [self] {
            if (auto* v = self.Get()) v->OnCloseBtnClicked();
        }));
    }
    // A page with a reward hides its close button until the countdown ends and shows the countdown
    // root; a page without one can be closed from the start and shows no countdown.
    if (auto* btn = m_closeBtn.Get()) btn->gameObject()->SetActive(!m_withReward);
    if (auto* r = root.Get()) r->SetActive(m_withReward);

    plat::WebView::SetJavaScriptEnabled(true);
    plat::WebView::SetAllowJavaScriptOpenWindow(true);

    // Spawn gives null when no loaded view is ready, and the panel then adds a view of its own.
    // m_fromPreloader records which case it was, for the loading step below and the clean-up on
    // close.
    plat::WebView* view = preLoad ? WebViewPreLoader::Instance().Spawn(m_h5UrlConfig) : nullptr;
    m_fromPreloader = view != nullptr;
    if (view == nullptr) view = obj->AddComponent<plat::WebView>();
    m_webView = plat::Ref<plat::WebView>(view);

    const auto* typeConfig = WaterFallH5Helper::GetAdTypeConfig(m_h5UrlConfig.adType);
    // An ad type without a configuration entry keeps its links inside the view.
    view->SetOpenLinksInExternalBrowser(typeConfig != nullptr && typeConfig->openLinksInExternalBrowser == 1);
    view->OnShouldClose([self](plat::WebView* v) {
        auto* panel = self.Get();
        return panel ? panel->OnWebViewClosed(v) : true;
    });
    view->OnMessageReceived([self](plat::WebView* v, const plat::WebViewMessage& m) {
        if (auto* panel = self.Get()) panel->OnMessageReceived(v, m);
    });
    view->AddUrlScheme("js");
    const plat::Rect frame = GetFrame();
    view->SetFrame({static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.width),
                    static_cast<int>(frame.height)});

    // Must exist before the page-finished step below, which for a preloaded view runs at once:
    // OnPageFinished re-arms this very timer, and without one the seconds would never advance.
    m_timer = Tarnwick::Timer::Create(
        kLoadTimeout, 1,
        [self] {
            if (auto* panel = self.Get()) panel->OnLoadTimeout();
        },
        true);
    m_timer->Start();

    if (m_fromPreloader) {
        // A preloaded view has already finished loading and the preloader removed its handler, so
        // no event would come. The direct call starts the count and the countdown.
        OnPageFinished(view, 200, view->url());
    } else {
        view->OnPageFinished([self](plat::WebView* v, int status, const std::string& url) {
            if (auto* panel = self.Get()) panel->OnPageFinished(v, status, url);
        });
        LoadFormatted(view, m_h5UrlConfig, m_adScene);
    }
    view->Show(false, plat::WebViewTransitionEdge::None, 0.4f);
    if (auto* t = m_tipsText.Get()) t->SetText("Loading...");
    GameTrackUtil::GameTrack(kEvtH5AdCall, "ad_id", m_adScene, "type", m_h5UrlConfig.adType);
}

plat::Rect WaterfallWebView::GetFrame() {
    const float h = static_cast<float>(plat::Screen::height());
    const float w = static_cast<float>(plat::Screen::width());
    const float s = plat::Screen::safeArea().height;
    // The top edge lies below the screen height not covered by the safe area, plus 100. With a
    // height of 2400 and a safe height of 2300, y is 200 and the frame is 2200 high, down to the
    // bottom of the screen.
    const float y = h - s + 100.0f;
    return plat::Rect{0.0f, y, w, h - y};
}

void WaterfallWebView::OnPageFinished(plat::WebView*, int, const std::string&) {
    // A view can report further finished loads, for instance when the player follows a link; only
    // the first one counts, and none after closing.
    if (m_opend || m_closed) return;
    // The ad type limits are raised on load, not on request, so a page that times out uses up none
    // of them.
    WaterFallH5Helper::SetDailyH5Limit(m_h5UrlConfig.adType);
    WaterFallH5Helper::SetLifeTimeH5Limit(m_h5UrlConfig.adType);
    EventDispatcher::instance().DispatchEvent(kEvtWaterfallWebViewShow);
    m_opend = true;
    GameTrackUtil::GameTrack(kEvtH5AdOpen, "ad_id", m_adScene, "type", m_h5UrlConfig.adType);
    m_rewardTrigger = static_cast<float>(m_h5UrlConfig.rewardTime);
    WriteCountdown();
    if (m_timer) {
        plat::Ref<WaterfallWebView> self(this);
        // Replaces the one-shot load time-out with an endless one-second tick on the same timer.
        m_timer->Reset(
            1.0f, -1,
            [self] {
                if (auto* panel = self.Get()) panel->OnTimeStep();
            },
            true);
        m_timer->Start();
    }
}

void WaterfallWebView::WriteCountdown() {
    if (auto* t = m_tipsText.Get()) t->SetText(Term(kTermBrowseCountdown, m_duration, m_rewardTrigger));
}

void WaterfallWebView::OnTimeStep() {
    ++m_duration;
    WriteCountdown();
    // With a rewardTime of 15 the 15th tick shows the close button and replaces the countdown
    // text. Ticks go on afterwards, because m_duration is also the viewing time reported on close.
    if (m_rewardTrigger <= static_cast<float>(m_duration)) {
        if (auto* btn = m_closeBtn.Get()) btn->gameObject()->SetActive(true);
        if (auto* t = m_tipsText.Get()) t->SetText(plat::Localization::Translate(kTermTapToClose));
    }
}

void WaterfallWebView::OnMessageReceived(plat::WebView*, const plat::WebViewMessage& message) {
    // Lets the page ask for its own closing. It takes the same path as the button, so asking
    // before the reward time is up counts as a failure.
    if (message.path == "close") OnCloseBtnClicked();
}

bool WaterfallWebView::OnWebViewClosed(plat::WebView*) {
    OnCloseBtnClicked();
    return true;
}

void WaterfallWebView::OnCloseBtnClicked() {
    if (m_closed) return;
    // Set before the callbacks and Hide, so a close request arising from either returns at the
    // guard above.
    m_closed = true;
    // Moved out first: the callbacks may open another page.
    auto didReward = std::move(m_didReward);
    auto didFail = std::move(m_didFail);
    // m_withReward plays no part here. A page with rewardTime 10 closed after 4 seconds reports
    // failure even if its close button was visible throughout; with rewardTime 0 a loaded page is
    // rewarded at once.
    if (m_opend && static_cast<float>(m_duration) >= m_rewardTrigger) {
        if (didReward) didReward();
    } else if (didFail) {
        didFail();
    }
    GameTrackUtil::GameTrack(kEvtH5AdView, "result", std::to_string(m_duration), "ad_id", m_adScene, "type",
                             m_h5UrlConfig.adType);
    StopTimer();
    if (auto* view = m_webView.Get()) {
        view->CleanCache();
        plat::WebView::ClearCookies();
        // On a preloaded view this panel never set a finish handler, so there is none to remove.
        if (!m_fromPreloader) view->OnPageFinished(nullptr);
        view->OnShouldClose(nullptr);
        view->OnMessageReceived(nullptr);
        view->Hide(false, plat::WebViewTransitionEdge::None, 0.4f);
    }
    // Destroys the used view and starts loading a fresh one for the same URL; does nothing when
    // the preloader holds no entry for it.
    WebViewPreLoader::Instance().Despawn(m_h5UrlConfig);
    Close();
}

void WaterfallWebView::OnLoadTimeout() {
    // Covers a tick that arrives after the page has loaded or been closed.
    if (m_opend || m_closed) return;
    m_closed = true;
    if (auto* view = m_webView.Get()) {
        view->CleanCache();
        plat::WebView::ClearCookies();
        view->Hide(false, plat::WebViewTransitionEdge::None, 0.4f);
    }
    GameTrackUtil::GameTrack(kEvtH5AdFailed, "ad_id", m_adScene, "type", m_h5UrlConfig.adType);
    StopTimer();
    auto didFail = std::move(m_didFail);
    // The reward can no longer be earned, so its action is released along with what it captures.
    m_didReward = nullptr;
    if (didFail) didFail();
    Close();
}

// Called on close, on time-out and again from OnDestroy; the null test makes the later calls do
// nothing.
void WaterfallWebView::StopTimer() {
    if (m_timer) {
        m_timer->Destroy();
        m_timer.reset();
    }
}

void WaterfallWebView::Close() { PanelManager::instance().HidePanel(m_viewName); }

void WaterfallWebView::OnDestroy() {
    StopTimer();
    BasePanel::OnDestroy();
}

// ---- WebViewPreLoader ---------------------------------------------------------------------------------------------

WebViewPreLoader& WebViewPreLoader::Instance() {
    // The Ref yields null once the loader object is destroyed, and a new one is then created with
    // an empty dictionary.
    if (auto* existing = m_instance.Get()) return *existing;
    auto* obj = plat::GameObject::Create("Singleton of WebViewPreLoader");
    auto* loader = obj->AddComponent<WebViewPreLoader>();
    m_instance = plat::Ref<WebViewPreLoader>(loader);
    return *loader;
}

void WebViewPreLoader::Reset() { m_instance = {}; }

bool WebViewPreLoader::HasReady(const std::string& urlText) const {
    const auto it = webViewDic.find(urlText);
    // An entry alone is not enough, as its view may have been destroyed since and left an empty
    // Ref behind.
    return it != webViewDic.end() && it->second.Get() != nullptr;
}

void WebViewPreLoader::PreLoad(const H5UrlConfig& url) {
    GameLogger::Log("PreLoad " + url.adType);
    if (HasReady(url.url)) return;
    auto* child = plat::GameObject::Create(url.adType, transform());
    auto* view = child->AddComponent<plat::WebView>();
    plat::Ref<WebViewPreLoader> self(this);
    // The key is the address template before formatting, so catalogue entries with the same
    // template share one view. It is copied because the handler outlives the url parameter.
    const std::string key = url.url;
    const std::string adType = url.adType;
    view->OnPageFinished([self, key, adType](plat::WebView* v, int, const std::string&) {
        auto* loader = self.Get();
        // Two loads of one URL can overlap, as a view is entered only when it finishes. The first
        // to finish is kept.
        if (loader != nullptr && !loader->HasReady(key)) {
            GameLogger::Log("PreLoad " + adType + " Success " + key);
            loader->webViewDic[key] = plat::Ref<plat::WebView>(v);
        }
        // Comes last, since replacing the handler may destroy this lambda together with key and
        // adType.
        v->OnPageFinished(nullptr);
    });
    // The scene becomes part of the address, so the loaded page fits the H5-game entrance only.
    LoadFormatted(view, url, kSceneEnterH5Game);
    child->SetActive(false);
    GameTrackUtil::GameTrack(kEvtH5AdCallPre, "type", url.adType);
}

// A miss returns null but starts a load, so a later call can find the view ready. On a hit the
// view stays in the dictionary until Despawn, and its object, inactive since PreLoad, is switched
// on.
plat::WebView* WebViewPreLoader::Spawn(const H5UrlConfig& url) {
    const auto it = webViewDic.find(url.url);
    if (it == webViewDic.end() || it->second.Get() == nullptr) {
        PreLoad(url);
        return nullptr;
    }
    it->second->gameObject()->SetActive(true);
    return it->second.Get();
}

void WebViewPreLoader::Despawn(const H5UrlConfig& url) {
    const auto it = webViewDic.find(url.url);
    if (it == webViewDic.end()) return;
    if (auto* view = it->second.Get()) plat::Destroy(view->gameObject());
    // Erased before PreLoad, which would return at once if the entry still led to a view.
    webViewDic.erase(it);
    PreLoad(url);
}

} // namespace game
