// The entrance buttons and the floating pop icons: hidden for coin players, the fallback marker and direct
// payment, the amount paid being the one shown at the tap, and the pop-icon cycle.

#include "WebTestSupport.h"
#include "framework/DelayCallMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "web/H5EntranceRoot.h"
#include "web/H5PopAdIcon.h"
#include "web/H5Reward.h"
#include "web/WebConstants.h"

namespace {

using nlohmann::json;

// The helpers find children by name, so "btn", "adIcon" and "rewardText" must stay as spelled in
// Node.
class Entrances : public web_testing::WebFixture {
protected:
    // The node a screen gives the entrance: a button with its icon, marker and amount label.
    plat::GameObject* Node(const char* name) {
        // The canvas has to exist before this is called, as the result of Find is used at once.
        auto* node = plat::CreateUIObject(name, plat::GameObject::Find("Canvas")->transform());
        auto* btn = plat::CreateUIObject("btn", node->transform());
        btn->AddComponent<plat::Image>();
        btn->AddComponent<plat::Button>();
        plat::CreateUIObject("Image_Icon", btn->transform())->AddComponent<plat::Image>();
        plat::CreateUIObject("adIcon", btn->transform());
        plat::CreateUIObject("rewardText", btn->transform())->AddComponent<plat::Text>();
        return node;
    }
    std::string Label(plat::GameObject* node) {
        return game::FindDescendant(node->transform(), "rewardText")->GetComponent<plat::Text>()->text();
    }
    void Tap(plat::GameObject* node) {
        // Invokes the click handlers directly, so no raycast, position or screen size plays a
        // part.
        game::FindDescendant(node->transform(), "btn")->GetComponent<plat::Button>()->onClick().Invoke();
    }
    // Leaves no page on offer in these tests, which sends a tap down the direct payment path. It
    // edits only the json, so it has to run before Configure.
    void NoPages(json& cfg) {
        for (auto& u : cfg["Urls"]) u["rangeStr"] = "0#1";
    }
};

// Both kinds of entrance are checked, after one frame has run with the player's cash flag off.
TEST_F(Entrances, ACoinPlayerNeverSeesThem) {
    player.cash = false;
    auto* a = Node("H5Entrance");
    auto* b = Node("H5GameEntrance");
    game::H5EntranceRoot::CreateIcon(a);
    game::EnterH5GameRoot::CreateIcon(b);
    engine->Tick();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(Entrances, WithoutAPageTheMarkerShowsAndATapPaysTheShownAmountAtOnce) {
    auto cfg = web_testing::BaseConfig();
    NoPages(cfg);
    // Equal ends make the drawn amount certain, and 1.25 and 2.5 are exact in binary, so the
    // vectors below can be compared with ==.
    cfg["enterH5Config"]["reward"] = "1.25,1.25";
    Configure(cfg);
    auto* node = Node("H5Entrance");
    auto* entrance = game::H5EntranceRoot::CreateIcon(node);
    engine->Tick();
    ASSERT_TRUE(node->activeSelf());
    EXPECT_TRUE(game::FindDescendant(node->transform(), "adIcon")->activeSelf());
    EXPECT_FLOAT_EQ(entrance->rewardCount, 2.5f); // 1.25 base units at rate 2
    EXPECT_NE(Label(node), "Open");
    Tap(node);
    // No frame runs between the tap and this check, so the payment has to happen inside the tap
    // itself.
    EXPECT_EQ(cash->flown, std::vector<float>{2.5f});
    EXPECT_EQ(cash->added, std::vector<float>{2.5f});
}

TEST_F(Entrances, APageWithoutRewardOffersNothingAndBooksNothing) {
    auto cfg = web_testing::BaseConfig();
    // Pages stay available but carry no reward, so the tap opens the panel instead of paying
    // directly.
    for (auto& u : cfg["Urls"]) u["rewardSwitch"] = 0;
    Configure(cfg);
    auto* node = Node("H5Entrance");
    auto* entrance = game::H5EntranceRoot::CreateIcon(node);
    engine->Tick();
    EXPECT_EQ(Label(node), "Open");
    EXPECT_FALSE(game::FindDescendant(node->transform(), "adIcon")->activeSelf());
    Tap(node);
    auto* panel = game::PanelManager::instance().GetPanel(game::WaterfallWebView::m_viewName);
    ASSERT_NE(panel, nullptr);
    static_cast<game::WaterfallWebView*>(panel)->OnCloseBtnClicked();
    EXPECT_TRUE(cash->flown.empty());
    EXPECT_EQ(entrance->rewardCount, 0.0f);
}

TEST_F(Entrances, ThePagePaysTheAmountShownAtTheTapEvenAfterARedraw) {
    auto cfg = web_testing::BaseConfig();
    // A real range, so that the redraw below can land on another amount; at rate 2 the label shows
    // something from 2 to 6.
    cfg["enterH5Config"]["reward"] = "1,3";
    for (auto& u : cfg["Urls"]) u["rewardTime"] = 1;
    Configure(cfg);
    auto* node = Node("H5Entrance");
    auto* entrance = game::H5EntranceRoot::CreateIcon(node);
    engine->Tick();
    // Saved before the tap, because RefreshReward may change rewardCount while the page is open.
    const float shown = entrance->rewardCount;
    Tap(node);
    auto* panel = static_cast<game::WaterfallWebView*>(
        game::PanelManager::instance().GetPanel(game::WaterfallWebView::m_viewName));
    ASSERT_NE(panel, nullptr);
    engine->Tick();
    entrance->RefreshReward(); // a redraw while the page is open
    // Longer than the rewardTime of 1, so closing the panel afterwards earns the reward.
    engine->RunFor(1.5);
    panel->OnCloseBtnClicked();
    EXPECT_EQ(cash->flown, std::vector<float>{shown});
}

TEST_F(Entrances, TheDailyLimitHidesTheButtonAfterTheTap) {
    auto cfg = web_testing::BaseConfig();
    NoPages(cfg);
    cfg["enterH5Config"]["dailyLimit"] = 1;
    Configure(cfg);
    auto* node = Node("H5Entrance");
    game::H5EntranceRoot::CreateIcon(node);
    engine->Tick();
    ASSERT_TRUE(node->activeSelf());
    Tap(node); // counts, raises "WaterfallWebViewShow", the check fails
    // Checked without another Tick: the button must hide during the tap, not on the next frame.
    EXPECT_FALSE(node->activeSelf());
}

class PopIcons : public Entrances {
protected:
    void SetUp() override {
        Entrances::SetUp();
        // Gives the canvas a known size, so the edges the icons bounce off are the same in each
        // run.
        plat::GameObject::Find("Canvas")->GetComponent<plat::RectTransform>()->SetSizeDelta({1080, 1920});
    }
    void TearDown() override {
        // The pop-icon cycle keeps static state such as isStart, which would leak into the next
        // test; it is reset before the base fixture is taken down.
        game::H5PopAdIcon::Reset();
        Entrances::TearDown();
    }
    // Looks only at direct children of the canvas and leaves out icons already marked for
    // destruction, which can still be attached until the engine removes them.
    std::vector<game::H5PopAdIcon*> Icons() {
        std::vector<game::H5PopAdIcon*> out;
        auto* canvas = plat::GameObject::Find("Canvas")->transform();
        for (int i = 0; i < canvas->childCount(); ++i)
            if (auto* icon = canvas->GetChild(i)->gameObject()->GetComponent<game::H5PopAdIcon>())
                if (!icon->gameObject()->IsDestroyRequested()) out.push_back(icon);
        return out;
    }
};

TEST_F(PopIcons, ABatchComesAfterItsPauseAndTheNextAfterTheLastTap) {
    auto cfg = web_testing::BaseConfig();
    NoPages(cfg);
    cfg["popH5Config"].update({{"interval", "5"}, {"newCount", "5"}, {"newDailyLimit", 3}, {"reward", "1,1"}});
    Configure(cfg);
    // Day 1 with 2 icons already used. Of the 5 that newCount asks for, the daily limit of 3
    // leaves room for 3 - 2 = 1.
    plat::Prefs::Current().SetString("PopShowSuccessCount", "1|2");
    game::H5PopAdIcon::Init();
    EXPECT_TRUE(game::H5PopAdIcon::isStart);
    engine->RunFor(4.9);
    EXPECT_TRUE(Icons().empty());
    // Brings the total to 5.1 seconds, just past the interval of 5; the check at 4.9 shows that
    // nothing came early.
    engine->RunFor(0.2);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u) << "limit 3, 2 used today: one icon";
    engine->Tick();
    EXPECT_FLOAT_EQ(icons[0]->rewardCount, 2.0f);
    icons[0]->OnBtn(); // no page: pays at once; the day's limit is now reached
    EXPECT_EQ(cash->flown, std::vector<float>{2.0f});
    EXPECT_FALSE(game::H5PopAdIcon::isStart) << "the rule says no more today";
    // The stored count belongs to day 1, so moving to day 2 frees the limit again, but it takes
    // the passed level to restart the cycle.
    player.activeDays = 2; // a new day; a passed level starts the cycle again
    game::EventDispatcher::instance().DispatchEvent(game::kEvtPassLevel);
    EXPECT_TRUE(game::H5PopAdIcon::isStart);
}

// The next batch normally waits for the last icon's tap, and an empty batch has no icon to tap.
// The cycle therefore has to stop by itself, with isStart false, so that a passed level can start
// it again.
TEST_F(PopIcons, AnEmptyBatchDoesNotStallTheCycle) {
    auto cfg = web_testing::BaseConfig();
    cfg["popH5Config"].update({{"interval", "1"}, {"newCount", "0"}});
    Configure(cfg);
    game::H5PopAdIcon::Init();
    engine->RunFor(1.5);
    EXPECT_TRUE(Icons().empty());
    EXPECT_FALSE(game::H5PopAdIcon::isStart);
    cfg["popH5Config"]["newCount"] = "1";
    Configure(cfg);
    game::EventDispatcher::instance().DispatchEvent(game::kEvtPassLevel);
    engine->RunFor(1.5);
    EXPECT_EQ(Icons().size(), 1u);
}

TEST_F(PopIcons, OldPlayersIconsGrowWithEachPayingBounce) {
    // The second active day makes the player an old one, so oldCount and oldFunc apply instead of
    // newCount.
    player.activeDays = 2;
    auto cfg = web_testing::BaseConfig();
    cfg["popH5Config"].update({{"interval", "0"}, {"oldCount", "1"}, {"reward", "1,1"},
                               {"oldFunc", {{"collideTimes", 4}, {"addRewardNum", "0.5,0.5"}}}});
    Configure(cfg);
    game::H5PopAdIcon::Init();
    engine->RunFrames(3);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    auto* icon = icons[0];
    EXPECT_FLOAT_EQ(icon->rewardCount, 2.0f);
    for (int i = 0; i < 5; ++i) icon->Collide();
    // The icon starts at 1 * 2 = 2 and each paying bounce adds 0.5 * 2 = 1. With collideTimes at
    // 4, three of the five bounces pay, which gives 5.
    EXPECT_FLOAT_EQ(icon->rewardCount, 2.0f + 3 * 1.0f) << "the first three bounces pay";
    // A corner hit counts twice: an icon pushed past both edges bounces on both axes in one frame.
    icon->CollideTimes = 0;
    // Positive speeds head for the edges that the position is already far beyond, so a single Tick
    // has to turn both axes round.
    icon->moveX = icon->moveY = 40.0f;
    icon->posX = 10000.0f;
    icon->posY = 10000.0f;
    engine->Tick();
    EXPECT_EQ(icon->CollideTimes, 2);
    EXPECT_LT(icon->moveX, 0.0f);
    EXPECT_LT(icon->moveY, 0.0f);
}

} // namespace
