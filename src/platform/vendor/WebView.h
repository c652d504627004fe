#pragma once
// WebView: the embedded web view, as a component on a scene object. It renders nothing: it loads a page over
// HTTP (libcurl, through plat::HttpClient) or from a "file:" URL, reports page-finished with the status code,
// turns a navigation to a registered URL scheme ("js://close") into a message, asks its should-close handler
// before it closes, and keeps a page cache of its own and one cookie jar for all views. A page asks for a later
// navigation with an HTML refresh (`<meta http-equiv="refresh" content="3;url=js://close">`), counted in real
// time while the view's object is active: a page loaded hidden (preloaded) counts from when it is shown. It sends its
// own user agent. Main thread only; replies reach it through the main-thread queue.
//
// Sections: 1. Records and handlers  2. Global settings  3. The view

#include "platform/engine/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// ---- 1. Records and handlers -------------------------------------------------------------------------------

// A navigation to a registered scheme: "js://close?x=1" gives scheme "js", path "close", args {x: 1}.
struct WebViewMessage {
    std::string rawMessage;
    std::string scheme;
    std::string path;
    std::map<std::string, std::string> args;

    static std::optional<WebViewMessage> Parse(const std::string& url);
};

struct WebViewFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class WebViewTransitionEdge { None, Top, Left, Bottom, Right };

class WebView : public Behaviour {
public:
    using PageFinished = std::function<void(WebView* view, int statusCode, const std::string& url)>;
    using MessageReceived = std::function<void(WebView* view, const WebViewMessage& message)>;
    using ShouldClose = std::function<bool(WebView* view)>;
    using PageErrorReceived = std::function<void(WebView* view, int errorCode, const std::string& message)>;

    // ---- 2. Global settings -----------------------------------------------------------------------------------
    static void SetJavaScriptEnabled(bool enabled);
    static void SetAllowJavaScriptOpenWindow(bool allowed);
    static bool javaScriptEnabled();
    static bool allowJavaScriptOpenWindow();
    // Every view's cookies, by host.
    static void SetCookie(const std::string& host, const std::string& cookie);
    static std::string GetCookie(const std::string& host);
    static void ClearCookies();
    // The user agent every view sends.
    static const std::string& UserAgent();
    // Pages larger than this end as an error (status 0).
    static constexpr size_t kMaxPageBytes = 4u * 1024u * 1024u;
    // Links the views handed to the device's browser (tests read it).
    static const std::vector<std::string>& ExternalOpens();
    // Where addresses from the root ("/h5/x.html") go: the game's own backend. Empty: they load nothing.
    static void SetBaseUrl(const std::string& base);
    static const std::string& BaseUrl();
    // Back to the defaults (tests).
    static void ResetGlobals();

    // ---- 3. The view --------------------------------------------------------------------------------------------
    // Loads `url` (http, https or file) and reports page-finished with the status (404 for a missing file). A URL
    // of a registered scheme is a message instead. No page at all (empty or unsupported address, no connection)
    // is a page error, not a finished page.
    void Load(const std::string& url);
    // Follows a link inside the page: to the device's browser when external links are on, else a Load.
    void OpenLink(const std::string& url);
    // The page (or the user) asks to close: the should-close handler decides (no handler: yes); a yes hides it.
    bool RequestClose();

    void Show(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f);
    void Hide(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f);
    bool visible() const { return m_visible; }
    void SetFrame(WebViewFrame frame) { m_frame = frame; }
    const WebViewFrame& frame() const { return m_frame; }
    void SetOpenLinksInExternalBrowser(bool external) { m_external = external; }
    bool openLinksInExternalBrowser() const { return m_external; }
    void AddUrlScheme(const std::string& scheme);
    void RemoveUrlScheme(const std::string& scheme);
    // Drops this view's page cache.
    void CleanCache();

    // One handler each; an empty function detaches it.
    void OnPageFinished(PageFinished handler) { m_onPageFinished = std::move(handler); }
    void OnMessageReceived(MessageReceived handler) { m_onMessage = std::move(handler); }
    void OnShouldClose(ShouldClose handler) { m_onShouldClose = std::move(handler); }
    void OnPageErrorReceived(PageErrorReceived handler) { m_onPageError = std::move(handler); }
    bool hasPageFinishedHandler() const { return static_cast<bool>(m_onPageFinished); }

    // What the view holds: the last URL asked for, the page text and status of the last finished load.
    const std::string& url() const { return m_url; }
    const std::string& content() const { return m_content; }
    int statusCode() const { return m_status; }
    bool loading() const { return m_loading; }
    size_t cachedPages() const { return m_cache.size(); }
    int loadCount() const { return m_loadCount; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    void Finish(unsigned generation, const std::string& url, int status, std::string body, std::string error);
    void FollowRefresh();
    // Starts the count of the page's refresh when one is due and the object is active.
    void StartRefresh();
    bool Going() const;
    Routine Refresh(unsigned generation, double seconds, std::string target);

    std::string m_url;
    std::string m_content;
    int m_status = 0;
    bool m_loading = false;
    bool m_visible = false;
    bool m_external = false;
    int m_loadCount = 0;
    unsigned m_generation = 0;
    bool m_refreshDue = false; // the page's timed refresh has not navigated yet
    RoutineHandle m_refreshRoutine;
    WebViewFrame m_frame;
    std::vector<std::string> m_schemes;
    std::map<std::string, std::string> m_cache; // URL -> page text of a 200 reply
    PageFinished m_onPageFinished;
    MessageReceived m_onMessage;
    ShouldClose m_onShouldClose;
    PageErrorReceived m_onPageError;
};

} // namespace plat
