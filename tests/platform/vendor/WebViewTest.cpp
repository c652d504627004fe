// The embedded web view: loads from files, page-finished with the status code, scheme navigations turned into
// messages, the page's timed refresh, the should-close request, cache and cookies.

#include "platform/vendor/WebPage.h"
#include "platform/vendor/WebView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::WebView::ResetGlobals();
        engine = std::make_unique<plat::Engine>();
        view = plat::GameObject::Create("web")->AddComponent<plat::WebView>();
        view->OnPageFinished([this](plat::WebView*, int status, const std::string& url) {
            finished.push_back(std::to_string(status) + " " + url);
        });
        view->OnMessageReceived([this](plat::WebView*, const plat::WebViewMessage& m) { messages.push_back(m.path); });
        view->AddUrlScheme("js");
    }
    void TearDown() override {
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        plat::WebView::ResetGlobals();
    }
    std::string Page(const std::string& name, const std::string& html) {
        const std::string path = dir.Path() + "/" + name;
        EXPECT_TRUE(plat::WriteFileAtomic(path, html));
        return "file://" + path;
    }
    testing_support::TempDir dir;
    std::unique_ptr<plat::Engine> engine;
    plat::WebView* view = nullptr;
    std::vector<std::string> finished;
    std::vector<std::string> messages;
};

TEST_F(WebViewTest, ReportsPageFinishedWithTheStatusInALaterFrame) {
    const std::string ok = Page("ok.html", "<html>hello</html>");
    view->Load(ok);
    EXPECT_TRUE(finished.empty()); // never inside the call
    engine->Tick();
    ASSERT_EQ(finished, std::vector<std::string>{"200 " + ok});
    EXPECT_EQ(view->content(), "<html>hello</html>");

    const std::string missing = "file://" + dir.Path() + "/missing.html";
    view->Load("ftp://example/x");
    view->Load(missing);
    engine->Tick();
    // The newer load replaces the one before it; a missing file is a finished page with its status.
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1], "404 " + missing);

    // No page at all is an error, not a finished page.
    std::vector<int> errors;
    view->OnPageErrorReceived([&](plat::WebView*, int code, const std::string&) { errors.push_back(code); });
    view->Load("");
    view->Load("ftp://example/x");
    engine->Tick();
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(errors, std::vector<int>{0});
}

TEST_F(WebViewTest, ANavigationToARegisteredSchemeIsAMessageNotALoad) {
    view->Load("js://close?reason=done%21");
    EXPECT_EQ(messages, std::vector<std::string>{"close"});
    EXPECT_EQ(view->loadCount(), 0);
    const auto m = plat::WebViewMessage::Parse("js://close/?a=1&b=x%20y&c");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->path, "close");
    EXPECT_EQ(m->args.at("b"), "x y");
    EXPECT_EQ(m->args.at("c"), "");
    EXPECT_FALSE(plat::WebViewMessage::Parse("no scheme"));
}

TEST_F(WebViewTest, APageRefreshNavigatesAfterItsDelayOnTheClock) {
    const std::string page = Page("close.html", R"(<meta http-equiv="Refresh" content="3; url=js://close">)");
    view->Load(page);
    engine->Tick();
    engine->RunFor(2.9);
    EXPECT_TRUE(messages.empty());
    engine->RunFor(0.2);
    EXPECT_EQ(messages, std::vector<std::string>{"close"});

    // A refresh to another page is a second page-finished (a redirect).
    const std::string second = Page("b.html", "second");
    const std::string first = Page("a.html", "<META HTTP-EQUIV=refresh CONTENT='0;URL=" + second + "'>");
    finished.clear();
    view->Load(first);
    engine->RunFrames(3);
    EXPECT_EQ(finished, (std::vector<std::string>{"200 " + first, "200 " + second}));
}

// A page loaded while its view is hidden (a preloaded page) counts its refresh from when the view is shown, and a
// view hidden during the count counts again when shown: a hidden object runs no routine.
TEST_F(WebViewTest, AHiddenViewCountsItsPagesRefreshOnceShown) {
    testing_support::LogCapture log;
    const std::string page = Page("close.html", R"(<meta http-equiv="refresh" content="3;url=js://close">)");
    struct Case {
        const char* what;
        double shownBeforeHiding; // seconds of the count that pass before the view is hidden; <0: hidden from the load
    };
    const Case cases[] = {{"loaded hidden", -1.0}, {"hidden during the count", 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        view->Load(page);
        if (c.shownBeforeHiding < 0.0) view->gameObject()->SetActive(false);
        engine->Tick();
        if (c.shownBeforeHiding >= 0.0) {
            engine->RunFor(c.shownBeforeHiding);
            view->gameObject()->SetActive(false);
        }
        engine->RunFor(5.0);
        EXPECT_TRUE(messages.empty()) << "a hidden page does not navigate";
        view->gameObject()->SetActive(true);
        engine->RunFor(2.9);
        EXPECT_TRUE(messages.empty());
        engine->RunFor(0.2);
        EXPECT_EQ(messages, std::vector<std::string>{"close"});
        engine->RunFor(5.0);
        EXPECT_EQ(messages.size(), 1u) << "the refresh navigates once";
    }
    EXPECT_FALSE(log.Contains("Coroutine couldn't be started"));
}

TEST(WebPage, ReadsRefreshTolerantly) {
    struct Case {
        const char* html;
        bool found;
        double seconds;
        const char* url;
    };
    const Case cases[] = {
        {R"(<meta http-equiv="refresh" content="5;url=js://close">)", true, 5, "js://close"},
        {R"(<meta content="1, URL = http://x/" http-equiv='refresh'>)", true, 1, "http://x/"},
        {R"(<meta http-equiv="refresh" content="5">)", false, 0, ""},
        {R"(<meta http-equiv="refresh" content="abc;url=x">)", false, 0, ""},
        {R"(<meta http-equiv="refresh" content="-1;url=x">)", false, 0, ""},
        {R"(<meta http-equiv="refreshing" content="1;url=x">)", false, 0, ""},
        {R"(<meta http-equiv="refresh" content="1;url=x)", false, 0, ""},
        {"<meta", false, 0, ""},
    };
    for (const auto& c : cases) {
        const auto r = plat::FindRefresh(c.html);
        EXPECT_EQ(r.has_value(), c.found) << c.html;
        if (r) {
            EXPECT_DOUBLE_EQ(r->seconds, c.seconds) << c.html;
            EXPECT_EQ(r->url, c.url) << c.html;
        }
    }
    EXPECT_EQ(plat::PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(plat::PercentDecode("a%20b%2"), "a b%2");
}

TEST_F(WebViewTest, ShouldCloseDecidesAndCacheAndCookiesClear) {
    view->Show();
    int asked = 0;
    view->OnShouldClose([&](plat::WebView*) { return ++asked > 1; });
    EXPECT_FALSE(view->RequestClose());
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->RequestClose());
    EXPECT_FALSE(view->visible());

    view->Load(Page("c.html", "cached"));
    engine->Tick();
    EXPECT_EQ(view->cachedPages(), 1u);
    view->CleanCache();
    EXPECT_EQ(view->cachedPages(), 0u);
    plat::WebView::SetCookie("h", "a=1");
    plat::WebView::ClearCookies();
    EXPECT_EQ(plat::WebView::GetCookie("h"), "");

    view->SetOpenLinksInExternalBrowser(true);
    view->OpenLink("https://shop.example/");
    EXPECT_EQ(plat::WebView::ExternalOpens(), std::vector<std::string>{"https://shop.example/"});
}

TEST_F(WebViewTest, ADestroyedViewIsNotAnswered) {
    view->Load(Page("d.html", "x"));
    plat::Destroy(view->gameObject());
    engine->RunFrames(2);
    EXPECT_TRUE(finished.empty());
}

} // namespace
