#include "web/WebAdapterView.h"

#include "ads/ports/AdMediationPort.h"
#include "framework/GameLogger.h"
#include "framework/PrefabBinder.h"
#include "framework/util/GameTrackUtil.h"
#include "framework/util/TextExtension.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tween.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/WebView.h"
#include "rewards/Decimal.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/Timer.h"
#include "sdk/device/SDK.h"
#include "web/H5Env.h"
#include "web/H5Reward.h"
#include "web/WaterFallH5Helper.h"
#include "web/WaterfallH5Config.h"
#include "web/H5Json.h"
#include "web/WebConstants.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;
using namespace h5json;

// ---- The module ---------------------------------------------------------------------------------------------------

namespace {

json Module() {
    const std::string text = H5Env::module(kModuleAdapter);
    if (text.empty()) {
        GameLogger::LogError(std::string("the module ") + kModuleAdapter + " is empty");
        return json::object();
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        GameLogger::LogError(std::string("the module ") + kModuleAdapter + " cannot be read");
        return json::object();
    }
    return j;
}

struct AdapterCache {
    std::optional<WebGlobalConfig> global;
    std::vector<std::string> prior;
    bool read = false;
};
AdapterCache& C() {
    static AdapterCache c;
    return c;
}

std::string DailyKey() { return WebAdapterView::kDailyKeyPrefix + std::to_string(H5Env::activeDays()); }

} // namespace

std::vector<UrlConfig> WebModule::Urls() {
    std::vector<UrlConfig> out;
    const json m = Module();
    const auto it = m.find("urls");
    if (it == m.end() || !it->is_array()) return out;
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        UrlConfig u;
        u.id = Int(e, "id");
        u.url = Str(e, "url");
        u.weight = Int(e, "weight");
        u.openLinksInExternalBrowser = Bool(e, "openLinksInExternalBrowser");
        if (const auto times = e.find("activityTimes"); times != e.end() && times->is_array() && !times->empty()) {
            std::map<std::string, std::vector<std::vector<int>>> lookup;
            for (const auto& t : *times) {
                if (!t.is_object()) continue;
                H5UrlConfig reader;
                if (!reader.SetRangeStr(Str(t, "rangeStr"))) reader.ranges.clear();
                auto& list = lookup[Str(t, "country")];
                list.insert(list.end(), reader.ranges.begin(), reader.ranges.end());
            }
            u.activityLookup = std::move(lookup);
        }
        out.push_back(std::move(u));
    }
    return out;
}

std::optional<WebGlobalConfig> WebModule::Global() {
    const json m = Module();
    const auto it = m.find("global");
    if (it == m.end() || !it->is_object()) return std::nullopt;
    return WebGlobalConfig{Int(*it, "begin"), Int(*it, "interval"), Int(*it, "max"), Bool(*it, "closeWithoutGAID")};
}

bool WebModule::CloseWithoutGAID() { return Bool(Module(), "closeWithoutGAID"); }
std::string WebModule::PriorNetwork() { return Str(Module(), "priorNetwork"); }
int WebModule::RewardDuration() { return Int(Module(), "rewardDuration"); }
int WebModule::InsDuration() { return Int(Module(), "insDuration"); }

std::optional<WebEntranceConfig> WebModule::Entrance() {
    const json m = Module();
    const auto it = m.find("entrance");
    if (it == m.end() || !it->is_object()) return std::nullopt;
    WebEntranceConfig e;
    e.begin = Int(*it, "begin");
    e.interval = Int(*it, "interval");
    e.max = Int(*it, "max");
    if (const auto a = it->find("rewardAmount"); a != it->end() && a->is_number()) e.rewardAmount = a->get<float>();
    e.doubleMultiple = Int(*it, "double");
    e.targetScore = Int(*it, "targetScore");
    e.type = Int(*it, "type");
    e.url = Str(*it, "url");
    return e;
}

// ---- The view ---------------------------------------------------------------------------------------------------

void WebAdapterView::ResetCache() { C() = AdapterCache{}; }

std::string WebAdapterView::GetUserAgent() {
    auto& random = plat::Random::Shared();
    // Whole numbers, both ends included.
    auto draw = [&random](int low, int high) { return random.Range(low, high + 1); };
    const int build = draw(10000, 19999);
    const int a = draw(1, 9), b = draw(1, 19), c = draw(30, 59), d = draw(1, 9), e = draw(1, 9);
    return fmt::format("com.apple.WebKit.Networking / {0}.{1}.{2}.{3}.{4} CFNetwork / 1207.{5}  Darwin / ", build, a,
                       b, c, d, e);
}

void WebAdapterView::Show(const std::string& adScene, OnViewStatusChanged onStatusChanged, int type,
                          const std::string& url) {
    if (!H5Env::reachable()) {
        if (onStatusChanged) onStatusChanged(ViewStatus::ShowFailed);
        return;
    }
    auto* root = RewardUIRoot::Instance();
    if (root == nullptr) {
        GameLogger::LogError("no reward view root: the web page cannot show");
        if (onStatusChanged) onStatusChanged(ViewStatus::ShowFailed);
        return;
    }
    auto* view = root->AddView<WebAdapterView>(onStatusChanged);
    if (view == nullptr) {
        if (onStatusChanged) onStatusChanged(ViewStatus::ShowFailed);
        return;
    }
    view->Layout(adScene,
                 type == 1   ? DisplayType::Reward
                 : type == 2 ? DisplayType::Interstitial
                             : DisplayType::Stander,
                 url);
}

void WebAdapterView::ShowAsInterstitial(const std::string& adScene, OnViewStatusChanged onStatusChanged,
                                        const std::string&) {
    Show(adScene, std::move(onStatusChanged), 2, "");
}

void WebAdapterView::ShowAsRewardVideo(const std::string& adScene, OnViewStatusChanged onStatusChanged,
                                       const std::string&) {
    Show(adScene, std::move(onStatusChanged), 1, "");
}

void WebAdapterView::Layout(const std::string& adScene, DisplayType displayType, const std::string& url) {
    m_adScene = adScene;
    m_displayType = displayType;
    m_targetUrl = url;
}

bool WebAdapterView::InActivityRange(const UrlConfig& config) {
    if (config.weight == 0) return false;
    if (!config.activityLookup) return true;
    const auto it = config.activityLookup->find(H5Env::country());
    if (it == config.activityLookup->end()) return false;
    const int hour = H5Env::hour();
    for (const auto& pair : it->second)
        if (pair.size() >= 2 && pair[0] <= hour && hour < pair[1]) return true;
    return false;
}

bool WebAdapterView::InActivityRange() {
    for (const auto& u : WebModule::Urls())
        if (InActivityRange(u)) return true;
    return false;
}

bool WebAdapterView::CheckNeedShow() {
    if (!InActivityRange()) return false;
    auto& cache = C();
    if (!cache.read) {
        cache.read = true;
        cache.global = WebModule::Global();
        if (cache.global) cache.global->closeWithoutGAID = WebModule::CloseWithoutGAID();
        for (const auto& name : h5text::Split(WebModule::PriorNetwork(), '#'))
            if (!name.empty()) cache.prior.push_back(plat::AsciiLower(name));
    }
    if (!cache.global) return false;
    const auto& g = *cache.global;
    auto* mediation = AdMediation::Get();
    const long long shows = mediation ? mediation->DailyShowCount() : 0;
    const int pages = plat::Prefs::Current().GetInt(DailyKey(), 0);
    const long long step = static_cast<long long>(g.interval) + 1;
    bool rule = !(H5Env::gaid().empty() && g.closeWithoutGAID) && !(pages >= g.max) &&
                (shows + 1 == g.begin || (step > 0 && shows >= g.begin && (shows + 1 - g.begin) % step == 0));
    if (mediation != nullptr)
        if (const auto network = mediation->CurrentRewardedNetwork()) {
            const std::string lower = plat::AsciiLower(*network);
            for (const auto& prior : cache.prior)
                if (lower.find(prior) != std::string::npos) return false;
        }
    if (!rule) return false;
    plat::Prefs::Current().SetInt(DailyKey(), pages + 1);
    if (mediation != nullptr) mediation->AddDailyShowCount();
    return true;
}

void WebAdapterView::Start() {
    std::string address;
    bool external = true;
    if (m_targetUrl.empty()) {
        auto urls = WebModule::Urls();
        long long sum = 0;
        for (auto& u : urls) {
            if (!InActivityRange(u)) u.weight = 0;
            sum += std::max(u.weight, 0);
        }
        external = false;
        if (sum > 0) {
            const int r = plat::Random::Shared().Range(1, static_cast<int>(std::min<long long>(sum, INT32_MAX - 1)) + 1);
            long long running = 0;
            for (const auto& u : urls) {
                running += std::max(u.weight, 0);
                if (running >= r) {
                    address = u.url;
                    external = u.openLinksInExternalBrowser;
                    break;
                }
            }
        }
    } else {
        address = m_targetUrl;
    }
    plat::Ref<WebAdapterView> self(this);
    if (auto* binder = GetComponent<PrefabBinder>()) {
        m_progressBar = plat::Ref<plat::Image>(binder->GetObj<plat::Image>("progressBar"));
        m_tipsText = plat::Ref<plat::Text>(binder->GetObj<plat::Text>("tipsText"));
        binder->SetBtnClick("closeBtn", [self] {
            if (auto* me = self.Get()) me->OnCloseBtnClicked();
        });
    }
    plat::WebView::SetJavaScriptEnabled(true);
    plat::WebView::SetAllowJavaScriptOpenWindow(true);
    auto* view = gameObject()->AddComponent<plat::WebView>();
    m_webView = plat::Ref<plat::WebView>(view);
    view->SetOpenLinksInExternalBrowser(external);
    view->OnShouldClose([self](plat::WebView*) {
        if (auto* me = self.Get()) me->OnCloseBtnClicked();
        return true;
    });
    view->AddUrlScheme("js");
    view->OnMessageReceived([self](plat::WebView*, const plat::WebViewMessage& m) {
        if (m.path == "close")
            if (auto* me = self.Get()) me->OnCloseBtnClicked();
    });
    view->OnPageFinished([self](plat::WebView*, int, const std::string&) {
        if (auto* me = self.Get()) me->OnPageFinished();
    });
    m_timer = Tarnwick::Timer::Create(
        kLoadTimeout, 1,
        [self] {
            if (auto* me = self.Get()) me->OnTimeout();
        },
        true);
    m_timer->Start();
    const int height = plat::Screen::height();
    int frameHeight = height;
    if (m_displayType != DisplayType::Stander)
        frameHeight = height - static_cast<int>((height - plat::Screen::safeArea().height) / 2.0f + 100.0f);
    view->SetFrame({0, 0, plat::Screen::width(), frameHeight});
    const auto formatted = WaterFallH5Helper::FormatUrl(address, H5Env::gaid(), m_adScene, H5Env::channel());
    view->Load(formatted.value_or(std::string()));
    view->Show();
    if (auto* t = m_tipsText.Get()) t->SetText("Loading...");
    GameTrackUtil::GameTrack(kEvtH5AdCall, "ad_id", m_adScene);
}

void WebAdapterView::WriteTips() {
    auto* t = m_tipsText.Get();
    if (t == nullptr) return;
    if (m_displayType == DisplayType::Stander) return;
    const char* term = m_displayType == DisplayType::Reward ? kTermBrowseCountdown : kTermSkinCountdown;
    try {
        t->SetText(fmt::format(fmt::runtime(plat::Localization::Translate(term)), m_duration, m_rewardTrigger));
    } catch (const std::exception&) {
        t->SetText(plat::Localization::Translate(term));
    }
}

void WebAdapterView::OnPageFinished() {
    if (m_opend || m_ended) return;
    m_opend = true;
    Tarnwick::Events::OnAdShow(true);
    GameTrackUtil::GameTrack(kEvtH5AdOpen, "ad_id", m_adScene);
    if (m_displayType == DisplayType::Reward) m_rewardTrigger = static_cast<float>(WebModule::RewardDuration());
    if (m_displayType == DisplayType::Interstitial) m_rewardTrigger = static_cast<float>(WebModule::InsDuration());
    WriteTips();
    if (auto* bar = m_progressBar.Get()) {
        if (auto* rect = bar->GetComponent<plat::RectTransform>()) {
            const plat::Vector2 from = rect->sizeDelta();
            plat::Ref<plat::RectTransform> target(rect);
            plat::Tween::Value(plat::Ref<plat::Object>(rect), 0.0f, 1.0f, std::max(m_rewardTrigger, 0.01f),
                               [target, from](float v) {
                                   if (auto* r = target.Get())
                                       r->SetSizeDelta({from.x + (700.0f - from.x) * v, from.y + (76.0f - from.y) * v});
                               })
                .SetEase(plat::Ease::Linear);
        }
    }
    if (m_timer) {
        plat::Ref<WebAdapterView> self(this);
        m_timer->Reset(
            1.0f, -1,
            [self] {
                if (auto* me = self.Get()) me->OnTick();
            },
            true);
        m_timer->Start();
    }
}

void WebAdapterView::OnTick() {
    ++m_duration;
    WriteTips();
    if (static_cast<float>(m_duration) >= m_rewardTrigger)
        if (auto* t = m_tipsText.Get()) t->SetText(plat::Localization::Translate(kTermTapToClose));
}

void WebAdapterView::OnTimeout() {
    if (m_opend || m_ended) return;
    m_ended = true;
    if (auto* view = m_webView.Get()) {
        view->CleanCache();
        plat::WebView::ClearCookies();
        view->Hide();
    }
    GameTrackUtil::GameTrack(kEvtH5AdFailed, "ad_id", m_adScene);
    if (m_timer) m_timer->Destroy();
    m_timer.reset();
    Tarnwick::Events::OnAdShow(false);
    Report(ViewStatus::ShowFailed);
    Close();
}

void WebAdapterView::OnCloseBtnClicked() {
    if (m_ended) return;
    m_ended = true;
    if (m_opend && static_cast<float>(m_duration) >= m_rewardTrigger) Report(ViewStatus::BusinessCompleted);
    GameTrackUtil::GameTrack(kEvtH5AdView, "result", std::to_string(m_duration), "ad_id", m_adScene);
    EndView();
}

void WebAdapterView::EndView() {
    if (m_timer) m_timer->Destroy();
    m_timer.reset();
    if (auto* view = m_webView.Get()) {
        view->CleanCache();
        plat::WebView::ClearCookies();
        view->OnShouldClose(nullptr);
        view->OnMessageReceived(nullptr);
        view->OnPageFinished(nullptr);
        view->Hide();
    }
    Tarnwick::Events::OnAdShow(false);
    Close();
}

void WebAdapterView::OnDestroy() {
    if (m_timer) m_timer->Destroy();
    m_timer.reset();
}

// ---- The entrance ---------------------------------------------------------------------------------------------

void WebEntrance::Start() {
    gameObject()->SetActive(false);
    if (!H5Env::cashUser()) return;
    m_config = WebModule::Entrance();
    if (!m_config) {
        GameLogger::LogError(std::string("the module ") + kModuleAdapter + " has no entrance: it stays hidden");
        return;
    }
    const auto exchange = Tarnwick::SDK::GetCountryExchange();
    if (auto* text = GetComponentInChildren<plat::Text>())
        text->SetText(exchange.symbol + TextExtension::NumberToUnit(static_cast<double>(m_config->rewardAmount) *
                                                                    H5Env::exchangeRate()));
    m_countdown = m_config->begin;
    m_closeWithoutGAID = WebModule::CloseWithoutGAID();
    Check();
}

void WebEntrance::Check() {
    if (!m_config) return;
    if ((H5Env::gaid().empty() && m_closeWithoutGAID) || !WebAdapterView::InActivityRange() ||
        m_opened >= m_config->max) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (!m_timer) StartCountdown(m_config->begin);
}

void WebEntrance::StartCountdown(int seconds) {
    if (m_timer) m_timer->Destroy();
    plat::Ref<WebEntrance> self(this);
    m_timer = Tarnwick::Timer::Create(
        1.0f, std::max(seconds, 0),
        [self] {
            if (auto* me = self.Get()) me->OnTick();
        },
        true);
    m_timer->Start();
}

void WebEntrance::OnTick() {
    --m_countdown;
    if (m_countdown <= 0 && !m_claimable && !m_pageOpen) {
        m_claimable = true;
        if (auto* animator = GetComponent<plat::Animator>()) animator->Play("webEntranceShow");
        GameTrackUtil::GameTrack("h5_call", "ad_id", "entrance");
    }
}

void WebEntrance::OnClicked() {
    // One page per claim: a second tap while the first page opens does nothing.
    if (!m_claimable || !m_config) return;
    m_claimable = false;
    m_pageOpen = true;
    ++m_opened;
    GameTrackUtil::GameTrack("h5_open", "ad_id", "entrance");
    plat::Ref<WebEntrance> self(this);
    const WebEntranceConfig config = *m_config;
    WebAdapterView::Show(
        "entrance",
        [self, config](ViewStatus status) {
            if (status == ViewStatus::BusinessCompleted) {
                const double amount =
                    (Oriel::Decimal::FromFloat(config.rewardAmount) * Oriel::Decimal::FromFloat(H5Env::exchangeRate()))
                        .ToDouble();
                Tarnwick::SDK::Increase(8, 0, amount, nullptr);
            }
            if (auto* me = self.Get()) me->OnStatus(status);
        },
        config.type, config.url);
}

void WebEntrance::OnStatus(ViewStatus status) {
    if (status != ViewStatus::Destroy && status != ViewStatus::ShowFailed) return;
    m_pageOpen = false;
    if (auto* animator = GetComponent<plat::Animator>()) animator->Play("default");
    m_claimable = false;
    if (m_config && m_opened < m_config->max) {
        m_countdown = m_config->interval;
        StartCountdown(m_config->interval);
    }
}

void WebEntrance::OnDestroy() {
    if (m_timer) m_timer->Destroy();
    m_timer.reset();
}

} // namespace game
