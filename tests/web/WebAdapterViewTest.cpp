// The SDK's web adapter view and web entrance: the stay that completes the reward (one second short pays
// nothing), the load time-out, the replacement rule by the day's ad count, hour ranges by country, and an
// entrance that cannot be claimed twice.

#include "WebTestSupport.h"
#include "ads/ports/fakes/FakeAdMediation.h"
#include "framework/TWView.h"
#include "platform/assets/Resources.h"
#include "platform/sys/Files.h"
#include "support/TestSupport.h"
#include "web/WebAdapterView.h"

#include <regex>
#include <set>

namespace {

using game::ViewStatus;
using game::WebAdapterView;
using nlohmann::json;

class WebAdapter : public web_testing::WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        WebAdapterView::ResetCache();
        rootObj = plat::CreateUIObject("RewardUIRoot");
        rootObj->AddComponent<game::RewardUIRoot>();
        mediation = std::make_shared<game::FakeAdMediation>();
        game::AdMediation::Install(mediation);
        page = "file://" + dir.File("page.html");
        ASSERT_TRUE(plat::WriteFileAtomic(dir.File("page.html"), "<html>ok</html>"));
        Module(json::object());
    }
    void TearDown() override {
        game::AdMediation::Reset();
        WebAdapterView::ResetCache();
        WebFixture::TearDown();
    }
    void Module(const json& edits) {
        json m = {{"urls", json::array({{{"id", 1}, {"url", page}, {"weight", 1}}})},
                  {"global", {{"begin", 3}, {"interval", 1}, {"max", 2}}},
                  {"closeWithoutGAID", false},
                  {"priorNetwork", "bigo#"},
                  {"rewardDuration", 15},
                  {"insDuration", 5},
                  {"entrance", {{"begin", 2}, {"interval", 3}, {"max", 2}, {"rewardAmount", 0.5}, {"type", 1}}}};
        m.update(edits);
        player.modules["h5"] = m.dump();
    }
    WebAdapterView* View() {
        auto* obj = plat::GameObject::Find("WebAdapterView");
        return obj ? obj->GetComponent<WebAdapterView>() : nullptr;
    }
    testing_support::TempDir dir;
    std::string page;
    plat::GameObject* rootObj = nullptr;
    std::shared_ptr<game::FakeAdMediation> mediation;
    std::vector<ViewStatus> statuses;
};

TEST_F(WebAdapter, TheStayCompletesOnlyAtItsTrigger) {
    struct Case {
        int seconds;
        bool completed;
    };
    const Case cases[] = {{0, false}, {14, false}, {15, true}};
    for (const auto& c : cases) {
        statuses.clear();
        WebAdapterView::ShowAsRewardVideo("video_ad_x", [this](ViewStatus s) { statuses.push_back(s); }, "");
        engine->RunFrames(2); // the view starts, then its page finishes
        auto* view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->opened());
        engine->RunFor(c.seconds + 0.5);
        EXPECT_EQ(view->duration(), c.seconds);
        view->OnCloseBtnClicked();
        const bool completed =
            std::find(statuses.begin(), statuses.end(), ViewStatus::BusinessCompleted) != statuses.end();
        EXPECT_EQ(completed, c.completed) << c.seconds;
        EXPECT_EQ(statuses.front(), ViewStatus::ShowSuccess);
        EXPECT_EQ(statuses.back(), ViewStatus::Destroy);
        engine->Tick();
    }
}

TEST_F(WebAdapter, APageThatDoesNotLoadFailsAfterTenSeconds) {
    Module({{"urls", json::array({{{"id", 1}, {"url", "{5}"}, {"weight", 1}}})}});
    WebAdapterView::Show("entrance", [this](ViewStatus s) { statuses.push_back(s); }, 1, "");
    engine->RunFor(9.9);
    EXPECT_EQ(statuses, std::vector<ViewStatus>{ViewStatus::ShowSuccess});
    engine->RunFor(0.2);
    EXPECT_EQ(statuses, (std::vector<ViewStatus>{ViewStatus::ShowSuccess, ViewStatus::ShowFailed, ViewStatus::Destroy}));
    player.online = false;
    statuses.clear();
    WebAdapterView::Show("entrance", [this](ViewStatus s) { statuses.push_back(s); }, 1, "");
    EXPECT_EQ(statuses, std::vector<ViewStatus>{ViewStatus::ShowFailed});
}

TEST_F(WebAdapter, ReplacesTheBeginthAdAndThenEveryIntervalPlusOneUpToMax) {
    std::vector<int> replaced;
    for (int ad = 1; ad <= 9; ++ad) {
        // The mediation counts the shows it makes; a replaced one is counted by the check.
        if (WebAdapterView::CheckNeedShow())
            replaced.push_back(ad);
        else
            mediation->AddDailyShowCount();
    }
    EXPECT_EQ(replaced, (std::vector<int>{3, 5})) << "begin 3, interval 1, max 2";
    WebAdapterView::ResetCache();
    mediation->shows = 2;
    mediation->network = "BigoAds";
    plat::Prefs::Install(plat::Prefs::InMemory());
    EXPECT_FALSE(WebAdapterView::CheckNeedShow()) << "a prior network keeps its ad";
}

TEST_F(WebAdapter, HourRangesByCountry) {
    game::UrlConfig url;
    url.weight = 1;
    EXPECT_TRUE(WebAdapterView::InActivityRange(url)) << "no ranges: always";
    url.activityLookup = std::map<std::string, std::vector<std::vector<int>>>{{"br", {{9, 12}, {20, 23}}}};
    struct Case {
        int hour;
        bool in;
    };
    for (const Case c : {Case{11, true}, Case{12, false}, Case{22, true}, Case{8, false}}) {
        player.hour = c.hour;
        EXPECT_EQ(WebAdapterView::InActivityRange(url), c.in) << c.hour;
    }
    player.country = "us";
    player.hour = 11;
    EXPECT_FALSE(WebAdapterView::InActivityRange(url));
    url.weight = 0;
    url.activityLookup.reset();
    EXPECT_FALSE(WebAdapterView::InActivityRange(url));
}

TEST_F(WebAdapter, TheEntranceCountsDownPaysOnceAndCannotBeClaimedTwice) {
    auto* obj = plat::CreateUIObject("WebEntrance", plat::GameObject::Find("Canvas")->transform());
    auto* entrance = obj->AddComponent<game::WebEntrance>();
    engine->Tick();
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(entrance->claimable());
    engine->RunFor(2.1);
    ASSERT_TRUE(entrance->claimable());
    entrance->OnClicked();
    entrance->OnClicked(); // a second tap while the first page opens
    EXPECT_EQ(entrance->opened(), 1);
    EXPECT_FALSE(entrance->claimable());
    engine->Tick();
    ASSERT_NE(View(), nullptr);
    View()->OnCloseBtnClicked();
    engine->Tick();
    EXPECT_EQ(entrance->countdown(), 3) << "the next countdown is the interval";
}

} // namespace

namespace {

// The agent text: the fixed frame with its six numbers drawn within their ranges, ends included.
TEST(WebAdapterAgent, ComposesTheNetworkingAgentWithNumbersInTheirRanges) {
    const std::regex form(R"(com\.apple\.WebKit\.Networking / (\d+)\.(\d+)\.(\d+)\.(\d+)\.(\d+) CFNetwork / 1207\.(\d+)  Darwin / )");
    const std::pair<int, int> ranges[] = {{10000, 19999}, {1, 9}, {1, 19}, {30, 59}, {1, 9}, {1, 9}};
    std::vector<std::set<int>> seen(6);
    for (int i = 0; i < 2000; ++i) {
        const std::string agent = WebAdapterView::GetUserAgent();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(agent, m, form)) << agent;
        for (size_t k = 0; k < 6; ++k) {
            const int v = std::stoi(m[static_cast<int>(k) + 1].str());
            EXPECT_GE(v, ranges[k].first) << agent;
            EXPECT_LE(v, ranges[k].second) << agent;
            seen[k].insert(v);
        }
    }
    // Both ends of the small ranges come up.
    for (size_t k = 1; k < 6; ++k) {
        EXPECT_TRUE(seen[k].count(ranges[k].first)) << k;
        EXPECT_TRUE(seen[k].count(ranges[k].second)) << k;
    }
}

} // namespace
