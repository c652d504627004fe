/*
 * Models a web view that fetches pages and reports them without drawing them. Load sorts an
 * address into message, cache, file or HTTP, and the page cases end in Finish, which stores the
 * result, calls the handlers and follows a refresh, possibly back into Load. m_generation ties the
 * asynchronous parts together: every new page load and the destruction raise it, and results or
 * timers carrying an older number are ignored. Cookies, the base address and the script switches
 * are shared by all views.
 */
#include "platform/vendor/WebView.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/vendor/WebPage.h"

#include <cstdlib>

namespace plat {

namespace {

// One set for the whole process, without a lock; ResetGlobals puts every member back to its
// default.
struct Globals {
    bool javaScript = false;
    bool openWindows = false;
    std::map<std::string, std::string> cookies;
    std::vector<std::string> externalOpens;
    std::string baseUrl;
};

Globals& G() {
    static Globals g;
    return g;
}

std::string HostOf(const std::string& url) {
    const auto start = url.find("://");
    if (start == std::string::npos) return {};
    const auto from = start + 3;
    const auto end = url.find_first_of("/?#", from);
    return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Lower case, to compare directly with m_schemes, whose entries are stored in lower case.
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    return AsciiLower(url.substr(0, colon));
}

} // namespace

std::optional<WebViewMessage> WebViewMessage::Parse(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return std::nullopt;
    WebViewMessage m;
    m.rawMessage = url;
    m.scheme = url.substr(0, sep);
    std::string rest = url.substr(sep + 3);
    const auto q = rest.find('?');
    m.path = rest.substr(0, q);
    while (!m.path.empty() && m.path.back() == '/') m.path.pop_back();
    if (q != std::string::npos) {
        std::string query = rest.substr(q + 1);
        size_t pos = 0;
        // A trailing '&' puts `pos` at the very end, which yields an empty pair that is skipped
        // before the loop ends.
        while (pos <= query.size()) {
            const auto amp = query.find('&', pos);
            const std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
            if (!pair.empty()) {
                const auto eq = pair.find('=');
                // Decoding after the split keeps an encoded %26 or %3D inside its value. Only the
                // first '=' separates, so "a=b=c" gives a = "b=c"; a repeated name keeps its last
                // value.
                m.args[PercentDecode(pair.substr(0, eq))] =
                    eq == std::string::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
            }
            if (amp == std::string::npos) break;
            pos = amp + 1;
        }
    }
    return m;
}

void WebView::SetJavaScriptEnabled(bool enabled) { G().javaScript = enabled; }
void WebView::SetAllowJavaScriptOpenWindow(bool allowed) { G().openWindows = allowed; }
bool WebView::javaScriptEnabled() { return G().javaScript; }
bool WebView::allowJavaScriptOpenWindow() { return G().openWindows; }
// Replaces the host's whole cookie text. Load looks it up by HostOf, so the key must include the
// port if the address has one.
void WebView::SetCookie(const std::string& host, const std::string& cookie) { G().cookies[host] = cookie; }
std::string WebView::GetCookie(const std::string& host) {
    const auto it = G().cookies.find(host);
    return it == G().cookies.end() ? std::string() : it->second;
}
void WebView::ClearCookies() { G().cookies.clear(); }
const std::string& WebView::UserAgent() {
    static const std::string agent = "tapblast-webview/1.0";
    return agent;
}
const std::vector<std::string>& WebView::ExternalOpens() { return G().externalOpens; }
void WebView::ResetGlobals() { G() = Globals{}; }
void WebView::SetBaseUrl(const std::string& base) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    G().baseUrl = b;
}
const std::string& WebView::BaseUrl() { return G().baseUrl; }

void WebView::AddUrlScheme(const std::string& scheme) {
    const std::string s = AsciiLower(scheme);
    for (const auto& have : m_schemes)
        if (have == s) return;
    m_schemes.push_back(s);
}

void WebView::RemoveUrlScheme(const std::string& scheme) { std::erase(m_schemes, AsciiLower(scheme)); }

void WebView::CleanCache() { m_cache.clear(); }

void WebView::Show(bool, WebViewTransitionEdge, float) { m_visible = true; }
void WebView::Hide(bool, WebViewTransitionEdge, float) { m_visible = false; }

// In external mode web addresses are only recorded; others still go to Load, so registered schemes
// keep sending messages. An address such as "/page" has no scheme yet and loads here.
void WebView::OpenLink(const std::string& url) {
    if (m_external && (SchemeOf(url) == "http" || SchemeOf(url) == "https")) {
        G().externalOpens.push_back(url);
        return;
    }
    Load(url);
}

// The handler can refuse by returning false; without a handler the view closes.
bool WebView::RequestClose() {
    const bool close = m_onShouldClose ? m_onShouldClose(this) : true;
    if (close) Hide();
    return close;
}

void WebView::Load(const std::string& address) {
    // An address from the root ("/h5/page.html") is the game's own backend's.
    const std::string url = !address.empty() && address[0] == '/' && !G().baseUrl.empty() ? G().baseUrl + address : address;
    const std::string scheme = SchemeOf(url);
    // Registered schemes come before the built-in ones and return before any loading state
    // changes, so a message leaves the current page and a running load alone. An address Parse
    // refuses, such as "game:shop", is consumed without a message.
    for (const auto& s : m_schemes) {
        if (s != scheme) continue;
        if (auto message = WebViewMessage::Parse(url)) {
            if (m_onMessage) m_onMessage(this, *message);
        }
        return;
    }
    // From here on, results of earlier loads and a waiting refresh are out of date.
    const unsigned generation = ++m_generation;
    m_refreshDue = false;
    m_url = url;
    m_loading = true;
    ++m_loadCount;
    Ref<WebView> self(this);
    // Even answers known at once go through the queue, so in these cases the handlers run after
    // Load has returned, never inside it. The view may be gone by then, hence the check of `self`.
    if (url.empty()) {
        MainThreadQueue::Enqueue([self, generation] {
            if (auto* v = self.Get()) v->Finish(generation, "", 0, {}, "empty address");
        });
        return;
    }
    // The body is copied into the closure, so clearing the cache before it runs does no harm.
    if (const auto it = m_cache.find(url); it != m_cache.end()) {
        MainThreadQueue::Enqueue([self, generation, url, body = it->second] {
            if (auto* v = self.Get()) v->Finish(generation, url, 200, body, {});
        });
        return;
    }
    if (scheme == "file") {
        std::string path = url.substr(5);
        if (path.rfind("//", 0) == 0) path = path.substr(2);
        path = PercentDecode(path);
        auto body = ReadFile(path, kMaxPageBytes);
        MainThreadQueue::Enqueue([self, generation, url, body = std::move(body)]() mutable {
            auto* v = self.Get();
            if (v == nullptr) return;
            if (body)
                v->Finish(generation, url, 200, std::move(*body), {});
            else
                v->Finish(generation, url, 404, {}, "no such file");
        });
        return;
    }
    if (scheme != "http" && scheme != "https") {
        MainThreadQueue::Enqueue([self, generation, url] {
            if (auto* v = self.Get()) v->Finish(generation, url, 0, {}, "unsupported address");
        });
        return;
    }
    HttpRequest request;
    request.url = url;
    request.headers.emplace_back("User-Agent", UserAgent());
    if (const std::string cookie = GetCookie(HostOf(url)); !cookie.empty()) request.headers.emplace_back("Cookie", cookie);
    request.timeoutMs = 30'000;
    HttpClient::Send(std::move(request), [self, generation, url](HttpResponse response) {
        auto* v = self.Get();
        if (v == nullptr) return;
        // Reported with status 0, so an oversized page takes the error path and is neither kept
        // nor cached.
        if (response.body.size() > kMaxPageBytes) {
            v->Finish(generation, url, 0, {}, "page too large");
            return;
        }
        v->Finish(generation, url, static_cast<int>(response.status), std::move(response.body), response.errorText);
    });
}

void WebView::Finish(unsigned generation, const std::string& url, int status, std::string body, std::string error) {
    // Must stay first: a late result would otherwise overwrite the state of the newer page.
    if (generation != m_generation || Going()) return; // replaced by a newer load, or going
    m_loading = false;
    m_status = status;
    m_content = std::move(body);
    // Only status 200 is cached, so failed addresses are fetched again next time.
    if (status == 200 && !url.empty()) m_cache[url] = m_content;
    // Other failures with a status, such as 404, go on to the finished handler, which receives the
    // status.
    if (status == 0) {
        // No page at all (no address, no connection, refused): an error, never a finished page.
        if (m_onPageError) m_onPageError(this, status, error);
        return;
    }
    if (m_onPageFinished) {
        // A copy: the handler may detach itself.
        const PageFinished handler = m_onPageFinished;
        handler(this, status, url);
    }
    // The handler may have destroyed the view, and then no refresh may start.
    if (Going()) return;
    FollowRefresh();
}

void WebView::FollowRefresh() {
    const auto refresh = FindRefresh(m_content);
    if (!refresh) return;
    // A zero delay loads at once without a routine. Going through Load means a refresh to a
    // registered scheme becomes a message.
    if (refresh->seconds <= 0.0) {
        Load(refresh->url);
        return;
    }
    // Set before the call because StartRefresh does nothing without it; it stays set while the
    // object is inactive, so OnEnable can pick the refresh up.
    m_refreshDue = true;
    StartRefresh();
}

// Going is tested before gameObject is used, as it covers a null object. The running check
// prevents a second timer for the same page. The delay is read from the page again, so a 5 s
// refresh hidden after 3 s waits the full 5 s once shown.
void WebView::StartRefresh() {
    // A hidden object runs no routine (and stops its own when it is hidden): the count starts again when shown.
    if (!m_refreshDue || m_refreshRoutine.IsRunning() || Going() || !gameObject()->activeInHierarchy()) return;
    const auto refresh = FindRefresh(m_content);
    if (!refresh || refresh->seconds <= 0.0) {
        m_refreshDue = false;
        return;
    }
    m_refreshRoutine = StartCoroutine(Refresh(m_generation, refresh->seconds, refresh->url));
}

void WebView::OnEnable() {
    StartRefresh();
}

// Takes the target by value because the coroutine outlives the caller's local refresh result.
Routine WebView::Refresh(unsigned generation, double seconds, std::string target) {
    WaitForSecondsRealtime wait(static_cast<float>(seconds));
    co_await wait;
    // Another load or OnDestroy came during the wait, so this refresh belongs to a page no longer
    // current.
    if (generation != m_generation) co_return;
    m_refreshDue = false;
    Load(target);
}

// The null check stands before the last test, which dereferences the object.
bool WebView::Going() const {
    return IsDestroyRequested() || gameObject() == nullptr || gameObject()->IsDestroyRequested();
}

void WebView::OnDestroy() {
    // Makes queued Finish calls and a waiting Refresh drop out. Clearing the handlers also lets go
    // of whatever they captured.
    ++m_generation;
    m_onPageFinished = nullptr;
    m_onMessage = nullptr;
    m_onShouldClose = nullptr;
    m_onPageError = nullptr;
}

} // namespace plat
