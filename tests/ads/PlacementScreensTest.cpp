// The floating ad icons and the main view's ad reward panel on the simulated MAX network, the game's packed
// screens and the value service logged in with the shipped value configuration (country BR: 5 to the base unit).

#include "PlacementScreensHarness.h"

using adtest::PlacementScreens;
using game::AdRewardView;
using game::PopAdIcon;

// Waves: none before the drawn pause; a wave of `count` icons showing the amount in the player's currency; each
// tap plays the video and pays its icon once; the next wave comes only after the last icon's reward has flown.
TEST_F(PlacementScreens, IconsComeInWavesAndEachPaysItsAmountOnceAfterItsVideo) {
    StartMax(Max());
    PopAdIcon::Init();
    RunFor(29);
    EXPECT_TRUE(Icons().empty());
    RunFor(1.5);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(PopAdIcon::createIcon, 2);
    EXPECT_FLOAT_EQ(icons[0]->rewardCount, 0.05f); // 0.01 × 5
    EXPECT_EQ(icons[0]->rewardText->text(), "R$0.05");

    const double before = Cash();
    Tap(icons[0]);
    Tap(icons[0]); // while its video plays: ignored
    EXPECT_TRUE(icons[0]->Waiting());
    EXPECT_EQ(game::AdManager::instance().showVideoCount, 2);
    ASSERT_TRUE(RunUntil([] { return PopAdIcon::createIcon == 1; }, 30));
    RunFor(1);
    EXPECT_EQ(Icons().size(), 1u);
    EXPECT_NEAR(Cash() - before, 0.05, 1e-6);
    EXPECT_EQ(balanceEvents, 1);

    // The last icon: paid, and the next wave after its flight and a new pause.
    Tap(Icons()[0]);
    ASSERT_TRUE(RunUntil([] { return PopAdIcon::createIcon == 0; }, 30));
    EXPECT_NEAR(Cash() - before, 0.10, 1e-6);
    EXPECT_EQ(balanceEvents, 2);
    RunFor(20);
    EXPECT_TRUE(Icons().empty());
    ASSERT_TRUE(WaitForWave());
}

// Only a shown ad pays; an icon whose ad failed stays, free to be tapped again.
TEST_F(PlacementScreens, AnIconPaysOnlyForAShownAd) {
    struct Case {
        const char* name;
        int adType;
        std::function<void(plat::AdNetworkSimSettings&)> tune;
        bool paid;
    };
    const Case cases[] = {
        {"a video watched to its end", 1, [](auto&) {}, true},
        {"a video closed before its reward", 1, [](auto& s) { s.noRewardRate = 1; }, false},
        {"an interstitial shown", 0, [](auto&) {}, true},
        {"an interstitial whose show fails", 0, [](auto& s) { s.showFailRate = 1; }, false},
        {"an ad kind the icons do not know", 2, [](auto&) {}, false},
    };
    plat::AdNetworkSimSettings max = Max();
    StartMax(max);
    PopAdIcon::Init();
    ASSERT_TRUE(WaitForWave());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::AdNetworkSimSettings tuned = Max();
        c.tune(tuned);
        plat::MaxSdk::Shared().network().Configure(tuned);
        context.data.starSettlementConfig.popConfig.adType = c.adType;
        ASSERT_FALSE(Icons().empty());
        PopAdIcon* icon = Icons()[0];
        const int left = PopAdIcon::createIcon;
        const double before = Cash();
        Tap(icon);
        RunFor(8);
        EXPECT_FALSE(Icons().empty() && !c.paid);
        EXPECT_EQ(PopAdIcon::createIcon, c.paid ? left - 1 : left);
        EXPECT_NEAR(Cash() - before, c.paid ? 0.05 : 0.0, 1e-6);
        if (!c.paid && !Icons().empty()) {
            EXPECT_FALSE(Icons()[0]->Waiting());
        }
        if (PopAdIcon::createIcon == 0) {
            ASSERT_TRUE(WaitForWave());
        }
        RunUntil([] { return game::ADUtil::IsAvailable() && game::ADUtil::InterstitialIsAvailable(); }, 10);
    }
}

// An icon destroyed while its video plays is no longer waited for; its reward still pays the amount of the tap,
// once; a wave whose icons all went uncollected is followed by the next one.
TEST_F(PlacementScreens, AnIconDestroyedDuringItsAdPaysTheTappedAmountOnce) {
    StartMax(Max());
    PopAdIcon::Init();
    ASSERT_TRUE(WaitForWave());
    const double before = Cash();
    PopAdIcon* icon = Icons()[0];
    Tap(icon);
    plat::Destroy(icon->gameObject());
    RunFor(0.1);
    EXPECT_EQ(PopAdIcon::createIcon, 1);
    RunFor(8);
    EXPECT_NEAR(Cash() - before, 0.05, 1e-6);
    EXPECT_EQ(balanceEvents, 1);
    EXPECT_EQ(PopAdIcon::createIcon, 1);
    EXPECT_EQ(Icons().size(), 1u);
    // The wave's last icon goes uncollected: the next wave still comes after its pause.
    plat::Destroy(Icons()[0]->gameObject());
    RunFor(1);
    EXPECT_EQ(PopAdIcon::createIcon, 0);
    EXPECT_TRUE(Icons().empty());
    ASSERT_TRUE(WaitForWave());
    EXPECT_EQ(balanceEvents, 1);
}

// No icons for a coin user, with the icons off or with a text that holds no numbers; a cash user below the
// begin level sees the first wave after returning from a level at it.
TEST_F(PlacementScreens, TheCycleStartsOnlyWhenItsConditionsHold) {
    struct Case {
        const char* name;
        std::function<void(PlacementScreens&)> arrange;
    };
    const Case off[] = {
        {"a coin user", [](PlacementScreens&) { Tarnwick::TWBase::GetUserInfo()->reward(false); }},
        {"switched off",
         [](PlacementScreens&) { game::GameContext::Current().data.starSettlementConfig.popConfig.popSwitch = 0; }},
        {"a count that is no number",
         [](PlacementScreens&) { game::GameContext::Current().data.starSettlementConfig.popConfig.count = "x"; }},
        {"a pause of one number",
         [](PlacementScreens&) { game::GameContext::Current().data.starSettlementConfig.popConfig.time = "30"; }},
        {"a negative amount",
         [](PlacementScreens&) {
             game::GameContext::Current().data.starSettlementConfig.popConfig.rewardWeight = "-1,2";
         }},
    };
    for (const auto& c : off) {
        SCOPED_TRACE(c.name);
        const auto saved = context.data.starSettlementConfig.popConfig;
        user->reward(true);
        c.arrange(*this);
        PopAdIcon::Reset();
        PopAdIcon::Init();
        EXPECT_FALSE(PopAdIcon::isStart);
        RunFor(40);
        EXPECT_TRUE(Icons().empty());
        context.data.starSettlementConfig.popConfig = saved;
    }
    user->reward(true);
    manager->lastSelectedLevel = 2;
    PopAdIcon::Reset();
    PopAdIcon::Init();
    RunFor(40);
    EXPECT_TRUE(Icons().empty());
    game::EventDispatcher::instance().DispatchEvent(game::EventNameDef::PASS_LEVEL);
    EXPECT_FALSE(PopAdIcon::isStart); // still level 2
    manager->lastSelectedLevel = 3;
    game::EventDispatcher::instance().DispatchEvent(game::EventNameDef::PASS_LEVEL);
    EXPECT_TRUE(PopAdIcon::isStart);
    ASSERT_TRUE(WaitForWave());
}

// ---- The ad reward panel -------------------------------------------------------------------------------------

namespace {

class AdRewardPanel : public PlacementScreens {
protected:
    // The main view's draw of the next amount.
    double Begin() {
        double amount = -1;
        Tarnwick::SDK::ModuleBegin(AdRewardView::kModule, [&](const Oriel::FetchResponseBean& r) {
            if (r.success && r.moduleInfo && r.moduleInfo->preReward && !r.moduleInfo->preReward->empty())
                amount = r.moduleInfo->preReward->front()->amount;
        });
        return amount;
    }
    static AdRewardView* Open() {
        return dynamic_cast<AdRewardView*>(game::PanelManager::instance().GetPanel(AdRewardView::m_viewName));
    }
    static plat::GameObject* Node(const char* path) {
        auto* view = Open();
        if (view == nullptr) return nullptr;
        auto* t = view->gameObject()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static void Press(const char* path) {
        auto* node = Node(path);
        ASSERT_NE(node, nullptr) << path;
        node->GetComponent<plat::Button>()->onClick().Invoke();
    }
};

} // namespace

// Claim: one video however fast the taps; after its reward the module is settled, the amount paid and flown,
// the balances and the main view's amount refreshed; the popup closes at the end of its close animation.
TEST_F(AdRewardPanel, ClaimingPaysTheSettledAmountOnceAfterTheVideo) {
    StartMax(Max());
    const double offered = Begin();
    ASSERT_GT(offered, 0);
    ASSERT_NE(AdRewardView::CreateView(offered), nullptr);
    EXPECT_TRUE(Node("Bg/Image_cash")->activeSelf());
    EXPECT_FALSE(Node("Bg/Image_coin")->activeSelf());
    EXPECT_NE(Node("Bg/Text_Tips")->GetComponent<plat::Text>()->text().find("R$"), std::string::npos);

    const double before = Cash();
    Press("Bg/Button_claim");
    Press("Bg/Button_claim");
    Press("Bg/Button_close"); // while the video loads: nothing
    EXPECT_EQ(game::AdManager::instance().showVideoCount, 2);
    EXPECT_NE(Open(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return nextAmountEvents > 0; }, 30));
    EXPECT_NEAR(Cash() - before, offered, 1e-6);
    EXPECT_EQ(balanceEvents, 1);
    EXPECT_EQ(nextAmountEvents, 1);
    ASSERT_TRUE(RunUntil([] { return Open() == nullptr; }, 5));
    RunFor(5);
    EXPECT_EQ(balanceEvents, 1);
}

// A video that cannot be shown: the toast, nothing paid, and the popup stays usable.
TEST_F(AdRewardPanel, AFailedVideoLeavesThePopupUsable) {
    plat::AdNetworkSimSettings max = Max();
    max.fillRate = 0;
    StartMax(max, false);
    const double offered = Begin();
    AdRewardView::CreateView(offered);
    Press("Bg/Button_claim");
    RunFor(3);
    EXPECT_EQ(toast->shown, std::vector<std::string>{"No Ad Available. Please check back later."});
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Open()->onBtn);
    EXPECT_EQ(balanceEvents, 0);
    EXPECT_NE(Open(), nullptr);
    Press("Bg/Button_close");
    ASSERT_TRUE(RunUntil([] { return Open() == nullptr; }, 5));
    EXPECT_EQ(balanceEvents, 0);
}

// A coin user sees the coin and the plain number; a settlement that fails closes the popup without paying.
TEST_F(AdRewardPanel, ACoinUserSeesThePlainNumberAndAFailedSettlementPaysNothing) {
    user->reward(false);
    StartMax(Max());
    AdRewardView::CreateView(150);
    EXPECT_FALSE(Node("Bg/Image_cash")->activeSelf());
    EXPECT_TRUE(Node("Bg/Image_coin")->activeSelf());
    const std::string tips = Node("Bg/Text_Tips")->GetComponent<plat::Text>()->text();
    EXPECT_NE(tips.find("150"), std::string::npos) << tips;
    EXPECT_EQ(tips.find("R$"), std::string::npos) << tips;
    Oriel::ServerMgr::Reset(); // the value service is gone: the settlement fails
    Press("Bg/Button_claim");
    ASSERT_TRUE(RunUntil([] { return Open() == nullptr; }, 30));
    EXPECT_EQ(balanceEvents, 0);
    EXPECT_EQ(nextAmountEvents, 0);
}
