// The spin-wheel settlement from a won level to the balance read again: the base amount of the collected pieces,
// the star flights, a free spin and a spin behind a video, the close button behind an interstitial, and a wheel
// that pays once whatever the ad callbacks do afterwards.

#include "CashViewTestSupport.h"

#include "cash/views/SpinWheelSettlement.h"
#include "match3/play/GoalItem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <iostream>

namespace game {
namespace {

using cashview::CashViewBench;
using datatest::Row;
using playtest::FixedLayout;

constexpr const char* kPanel = SpinWheelSettlement::m_viewName;

// Ten sectors with multipliers 2..11; only sector 0 can be drawn, so the spin always pays x2 (plus the stars).
GameWinConfig WheelConfig(bool videoSpin, bool insClose) {
    GameWinConfig c;
    for (int i = 0; i < 10; ++i) {
        DoubleInfo row;
        row.id = i + 1;
        row.rewardValue = i + 2;
        row.AdWeight = i == 0 ? 10 : 0;
        row.noAdWeight = i == 0 ? 10 : 0;
        c.baseRewardList.push_back(row);
    }
    StarAddDoubleInfo s1;
    s1.rewardValueArray = "3,1";
    s1.AdWeight = s1.noAdWeight = 1;
    StarAddDoubleInfo s2;
    s2.rewardValueArray = "5,1";
    s2.AdWeight = s2.noAdWeight = 1;
    // One row each: stars 1 and 2 both land on sector 0, one after the other.
    c.star1MultipleList = {s1};
    c.star2MultipleList = {s2};
    StarAddDoubleInfoItem s3;
    s3.rewardValue = 1;
    s3.AdWeight = s3.noAdWeight = 1;
    c.star3MultipleList = {s3};
    c.adControl.spinBtn_video_begin = videoSpin ? 1 : 1000;
    c.adControl.SpinBtn_videoList = {{1, 0}};
    c.adControl.CloseBtn_ins_begin = insClose ? 1 : 1000;
    c.adControl.CloseBtn_insList = {{1, 0}};
    return c;
}

class SpinWheelTest : public CashViewBench {
protected:
    void SetUp() override {
        CashViewBench::SetUp();
        ports.spinWheel = CashViews::SpinWheel();
    }
    // A one-level table whose first tap collects nine Block1 pieces and wins with `stars` stars; a cash user's
    // piece is worth `cashRatio`.
    void WinLevel(int stars, float cashRatio = 0.01f) {
        auto row = Row(1, 1);
        row["limit"] = 1;
        row["goals"] = "0,9";
        row["awardBoostersWithRemainingMoves"] = 0;
        row["starTarget"] = stars == 3 ? "10,50,100" : stars == 1 ? "100,500,1000" : "1000,2000,3000";
        LoadTable({row}, {FixedLayout(1, {"YYY", "YYY", "YYY"})});
        context.data.gameConfiguration.piecesExchangeRatio = {{0, 0.5f}, {1, cashRatio}};
        context.data.gameWinConfig = wheelConfig;
        ASSERT_TRUE(Open(1));
        ASSERT_TRUE(Tap(0));
        ASSERT_TRUE(scene().IsWon());
        ASSERT_TRUE(RunUntil([this] { return Panel(kPanel) != nullptr; })) << "the settlement never opened";
    }
    SpinWheelSettlement* Wheel() { return dynamic_cast<SpinWheelSettlement*>(Panel(kPanel)); }
    bool Ready() { return RunUntil([this] { return Interactable(kPanel, "Btn_Spin"); }); }
    bool Closed() { return RunUntil([this] { return quits > 0 && Panel(kPanel) == nullptr; }); }
    GameWinConfig wheelConfig = WheelConfig(false, false);
    std::vector<std::string> AdPlacements() const {
        std::vector<std::string> out;
        for (const auto& p : ads.placements)
            if (p.rfind("ins_ad_passlevel", 0) != 0) out.push_back(p);
        return out;
    }
};

TEST_F(SpinWheelTest, AWonLevelIsPaidThroughTheWheelForCashAndCoinUsers) {
    struct Case {
        const char* name;
        bool cashUser;
        bool videoSpin;
        bool rewarded;
        double credit; // what the value service is credited
        std::vector<std::string> placements;
        const char* event;
    };
    // Nine pieces: base 0.09 (cash ratio) or 4.5 (coin ratio); sector 0 pays x2; the rate is 2.
    const Case cases[] = {
        {"cash user, free spin", true, false, true, 0.09 * 2 * 2, {}, "click_SpinWheelSettlement_spinbtn"},
        {"coin user, free spin: no exchange rate", false, false, true, 4.5 * 2, {},
         "click_SpinWheelSettlement_spinbtn"},
        {"cash user, spin behind a watched video", true, true, true, 0.09 * 2 * 2,
         {SpinWheelSettlement::kSpinPlacement}, "click_SpinWheelSettlement_spinadbtn"},
        {"coin user, spin behind a watched video", false, true, true, 4.5 * 2, {SpinWheelSettlement::kSpinPlacement},
         "click_SpinWheelSettlement_spinadbtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        services->cashUser = c.cashUser;
        exchange->entry.exchangeRate = 2.0f;
        wheelConfig = WheelConfig(c.videoSpin, false);
        ads.videoRewarded = c.rewarded;
        WinLevel(0);
        ASSERT_TRUE(Ready());
        EXPECT_EQ(Shown(kPanel, "Image_ADSpin"), c.videoSpin);
        ASSERT_TRUE(Press(kPanel, "Btn_Spin"));
        ASSERT_TRUE(Closed());
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(AdPlacements(), c.placements);
        const auto& credits = c.cashUser ? services->credits : services->coinCredits;
        ASSERT_EQ(credits.size(), 1u);
        EXPECT_NEAR(credits[0], c.credit, 1e-6);
        EXPECT_NEAR(c.cashUser ? services->balance : services->coins, c.credit, 1e-6);
        EXPECT_NE(Events().find(c.event), std::string::npos) << Events();
        EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "wheel_reward"), sound->played.end());
        EXPECT_EQ(sound->stopped, std::vector<std::string>{"spin_wheel"});
    }
}

// A win named beside the wheel has the decimals it needs (2 to 4), so it reads as the multiple of a base below a
// cent; the panel's own label keeps two.
TEST_F(SpinWheelTest, AWinNamedBesideTheWheelHasTheDecimalsItNeedsAndThePanelKeepsTwo) {
    const struct {
        bool cash;
        double amount;
        const char* shown;
    } cases[] = {
        {true, 0.0081, "$0.0081"}, {true, 0.0162, "$0.0162"}, {true, 0.09, "$0.09"},  {true, 0.6, "$0.60"},
        {true, 0.0602, "$0.0602"}, {true, 0.123456, "$0.1235"}, {true, 0.00004, "$0.00"}, {true, 12.5, "$12.50"},
        {false, 4.5, "4.50"},      {false, 0.0075, "0.0075"},
    };
    exchange->entry = CountryExchange{"US", 1.0f, "$"};
    for (const auto& c : cases)
        EXPECT_EQ(SpinWheelSettlement::AmountText(c.cash, c.amount), c.shown) << c.amount;
    services->cashUser = true;
    WinLevel(0, 0.0009f); // nine pieces: a base of 0.0081
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Text(kPanel, "Text_Reward"), "$0.01");
}

TEST_F(SpinWheelTest, AVideoClosedWithoutRewardLeavesBothButtonsAndTheCloseButtonPaysTheBase) {
    struct Case {
        const char* name;
        bool insClose;
        std::vector<std::string> placements;
    };
    const Case cases[] = {
        {"close without interstitial", false, {SpinWheelSettlement::kSpinPlacement}},
        {"close behind an interstitial", true,
         {SpinWheelSettlement::kSpinPlacement, SpinWheelSettlement::kClosePlacement}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        exchange->entry.exchangeRate = 2.0f;
        wheelConfig = WheelConfig(true, c.insClose);
        ads.videoRewarded = false;
        WinLevel(0);
        // The close button comes 3 s after the opening.
        ASSERT_TRUE(RunUntil([this] { return Shown(kPanel, "Btn_Close"); }, 5.0));
        ASSERT_TRUE(Ready());
        ASSERT_TRUE(Press(kPanel, "Btn_Spin"));
        engine->Tick();
        EXPECT_TRUE(Interactable(kPanel, "Btn_Spin")) << "a video without reward gives the buttons back";
        EXPECT_TRUE(services->credits.empty());
        ASSERT_TRUE(Press(kPanel, "Btn_Close"));
        EXPECT_FALSE(Interactable(kPanel, "Btn_Spin"));
        ASSERT_TRUE(Closed());
        EXPECT_EQ(AdPlacements(), c.placements);
        ASSERT_EQ(services->credits.size(), 1u);
        EXPECT_NEAR(services->credits[0], 0.09 * 2, 1e-6);
        EXPECT_EQ(quits, 1);
    }
}

TEST_F(SpinWheelTest, AFreeSpinNeverShowsTheCloseButton) {
    wheelConfig = WheelConfig(false, true);
    WinLevel(0);
    ASSERT_TRUE(Ready());
    engine->RunFor(5.0);
    EXPECT_FALSE(Shown(kPanel, "Btn_Close"));
    EXPECT_FALSE(Shown(kPanel, "Text_skip"));
}

TEST_F(SpinWheelTest, ALateOrRepeatedVideoCallbackAfterThePaymentPaysNothingMore) {
    exchange->entry.exchangeRate = 2.0f;
    wheelConfig = WheelConfig(true, false);
    ads.holdVideo = true;
    WinLevel(0);
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(Press(kPanel, "Btn_Spin"));
    EXPECT_FALSE(Press(kPanel, "Btn_Spin")) << "the buttons are dead while the video is up";
    EXPECT_FALSE(Press(kPanel, "Btn_Close"));
    ASSERT_EQ(ads.pendingVideo.size(), 1u);
    auto callback = ads.pendingVideo[0];
    callback(true);
    callback(true); // the network answers twice
    ASSERT_TRUE(Closed());
    callback(true); // and once more after the panel has gone
    engine->RunFor(5.0);
    EXPECT_EQ(services->credits.size(), 1u);
    EXPECT_EQ(quits, 1);
}

TEST_F(SpinWheelTest, ThreeStarsRaiseTheirSectorsAndTheSpinWaitsForTheClockwiseRefresh) {
    services->cashUser = false;
    wheelConfig = WheelConfig(false, false);
    WinLevel(3);
    SpinWheelSettlement* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    // Stars 1 and 2 land on sector 0 (+3, +5), star 3 adds 1 everywhere.
    ASSERT_TRUE(RunUntil([&] { return Shown(kPanel, "Text_skip"); }));
    EXPECT_FALSE(Interactable(kPanel, "Btn_Spin"));
    ASSERT_TRUE(Ready());
    EXPECT_FALSE(Shown(kPanel, "Text_skip"));
    std::vector<int> expected = {11, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(wheel->doubleInfos, expected);
    engine->RunFor(0.2); // sector 0's label changes inside its refresh animation
    EXPECT_EQ(wheel->spinWheelSectors[1]->text->text(), "4X");
    EXPECT_EQ(wheel->spinWheelSectors[0]->text->text(), "11X");
    ASSERT_TRUE(Press(kPanel, "Btn_Spin"));
    ASSERT_TRUE(Closed());
    ASSERT_EQ(services->coinCredits.size(), 1u);
    EXPECT_NEAR(services->coinCredits[0], 4.5 * 11, 1e-6);
}

TEST_F(SpinWheelTest, SkipLandsEveryStarAtOnceInOrder) {
    services->cashUser = false;
    wheelConfig = WheelConfig(false, false);
    WinLevel(3);
    ASSERT_TRUE(RunUntil([&] { return Shown(kPanel, "Text_skip"); }));
    ASSERT_TRUE(Press(kPanel, "Btn_Skip"));
    SpinWheelSettlement* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->doubleInfos, (std::vector<int>{11, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The clockwise refresh still runs: ten steps of 0.08 s.
    EXPECT_FALSE(Interactable(kPanel, "Btn_Spin"));
    engine->RunFor(1.0);
    EXPECT_TRUE(Interactable(kPanel, "Btn_Spin"));
}

TEST_F(SpinWheelTest, TheCollectedGoalsStandAsCountersThatFlyToTheWheelAndGo) {
    services->cashUser = false;
    WinLevel(0);
    BasePanel* panel = Panel(kPanel);
    ASSERT_NE(panel, nullptr);
    plat::Transform* row = panel->transform()->Find("content/CollectBlocksUI");
    ASSERT_NE(row, nullptr);
    auto counters = [&] {
        std::vector<GoalItem*> out;
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* item = row->GetChild(i)->gameObject()->GetComponent<GoalItem>()) out.push_back(item);
        return out;
    };
    // The counters are laid out and sent off in the same step, when the reward is counted.
    ASSERT_TRUE(RunUntil([&] { return !counters().empty(); }));
    ASSERT_EQ(counters().size(), 1u);
    GoalItem* counter = counters().front();
    const plat::Ref<GoalItem> ref(counter);
    EXPECT_EQ(counter->transform()->Find("amountText")->gameObject()->GetComponent<plat::Text>()->text(), "9");
    EXPECT_FLOAT_EQ(counter->transform()->localScale().x, 1.0f);
    const plat::Vector3 start = counter->transform()->position();
    engine->RunFor(0.45);
    EXPECT_FLOAT_EQ(counter->transform()->localScale().x, 1.0f) << "it waits half a second";
    EXPECT_NEAR(counter->transform()->position().x, start.x, 1e-3);
    // A front end lays the canvases out before it draws: the row's layout leaves the flying counter alone.
    for (int i = 0; i < 8; ++i) {
        engine->RunFor(0.1);
        plat::Canvas::ForceUpdateCanvases();
    }
    // Shrunk to half by 1.2 s, the icon fading and the counter on its way to the origin.
    EXPECT_NEAR(counter->transform()->localScale().x, 0.5f, 1e-4);
    EXPECT_NEAR(counter->transform()->localScale().y, 0.5f, 1e-4);
    EXPECT_NEAR(counter->transform()->localScale().z, 1.0f, 1e-4);
    const float alpha = counter->icon()->color().a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 0.5f);
    engine->RunFor(0.22);
    plat::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(ref) << "still there as it arrives";
    // The world origin as the board's camera shows it on the screen: the middle, where the wheel turns.
    ASSERT_NE(plat::Camera::main(), nullptr);
    const plat::Vector3 origin = plat::Camera::main()->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(origin.x, static_cast<float>(plat::Screen::width()) / 2.0f, 1e-3);
    EXPECT_NEAR(counter->transform()->position().x, origin.x, 0.5f);
    EXPECT_NEAR(counter->transform()->position().y, origin.y, 0.5f);
    EXPECT_NEAR(counter->icon()->color().a, 0.0f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !ref; }));
    EXPECT_TRUE(counters().empty());
}

TEST_F(SpinWheelTest, TheWeightedDrawGivesTheFirstRowOneExtraChanceAndNeverAZeroWeightRow) {
    std::vector<DoubleInfo> rows(4);
    const int weights[] = {5, 3, 0, 2};
    for (int i = 0; i < 4; ++i) {
        rows[static_cast<size_t>(i)].noAdWeight = weights[i];
        rows[static_cast<size_t>(i)].AdWeight = i == 3 ? 10 : 0;
    }
    struct Case {
        int a; // the draw in [0, sum]
        bool ad;
        int expected;
    };
    const Case cases[] = {
        {0, false, 0}, {5, false, 0}, {6, false, 1}, {8, false, 1}, {9, false, 3}, {10, false, 3},
        {0, true, 0},  {1, true, 3},  {10, true, 3},
    };
    for (const auto& c : cases) {
        plat::Random::Shared().UseScript({c.a});
        EXPECT_EQ(SpinWheelSettlement::GetRandomIndex(rows, c.ad), c.expected) << c.a << " ad " << c.ad;
    }
    plat::Random::Shared().UseScript({7});
    EXPECT_EQ(SpinWheelSettlement::GetRandomIndex(std::vector<DoubleInfo>{}, false), 0);
    EXPECT_EQ(SpinWheelSettlement::GetRandomIndex(std::vector<DoubleInfo>(3), false), 0) << "all weights 0";
}

TEST_F(SpinWheelTest, TheOpenedPanelMatchesItsDumpAt1080x1920) {
    exchange->entry = CountryExchange{"US", 1.0f, "$"};
    wheelConfig = WheelConfig(true, false);
    WinLevel(1);
    ASSERT_TRUE(Ready());
    engine->RunFor(1.0); // the landing star's sector has shown its new multiplier
    cashview::ExpectMatchesFixture(Dump(kPanel), "cash/SpinWheelSettlement.dump");
}

// A thousand settlements with random stars, ad outcomes (watched, closed, answered twice, answered late) and press
// timing: every one pays exactly once, closes its panel and raises "QUIT_GAME" once, and the credits add up.
TEST_F(SpinWheelTest, SoakOfAThousandWinsPaysEachOnceAndLeavesNoPanelOpen) {
    plat::SeededSource dice(20261230);
    services->cashUser = false; // coin credits: the drawn amount itself
    context.data.gameConfiguration.piecesExchangeRatio = {{0, 0.5f}, {1, 0.01f}};
    double expected = 0.0;
    int spins = 0, closes = 0;
    for (int win = 0; win < 1000; ++win) {
        const bool video = dice.Range(0, 2) == 1;
        context.data.gameWinConfig = WheelConfig(video, dice.Range(0, 2) == 1);
        const int stars = dice.Range(0, 4);
        const int pieces = dice.Range(0, 40);
        ads.videoRewarded = dice.Range(0, 3) != 0;
        ads.holdVideo = dice.Range(0, 3) == 0;
        ads.pendingVideo.clear();
        std::vector<CollectBlockGoal> goals;
        if (pieces > 0) goals.push_back({BlockType::Block2, pieces});
        const int quitsBefore = quits;
        const size_t creditsBefore = services->coinCredits.size();
        ASSERT_NE(SpinWheelSettlement::CreateView(goals, stars, 5), nullptr);
        const double base = pieces > 0 ? static_cast<double>(0.5f * static_cast<float>(pieces)) : 1.0;
        const int multiplier = 2 + (stars >= 1 ? 3 : 0) + (stars >= 2 ? 5 : 0) + (stars == 3 ? 1 : 0);
        ASSERT_TRUE(Ready()) << "win " << win;
        engine->RunFor(dice.Range(0, 40) / 10.0); // the player takes a while
        bool spun = true;
        if (video && Shown(kPanel, "Btn_Close") && dice.Range(0, 3) == 0) {
            ASSERT_TRUE(Press(kPanel, "Btn_Close"));
            spun = false;
        } else {
            ASSERT_TRUE(Press(kPanel, "Btn_Spin")) << "win " << win;
            if (video && ads.holdVideo) {
                ASSERT_EQ(ads.pendingVideo.size(), 1u);
                engine->RunFor(dice.Range(0, 20) / 10.0);
                auto answer = ads.pendingVideo[0];
                answer(ads.videoRewarded);
                if (dice.Range(0, 2) == 0) answer(true); // a second answer
            }
            if (video && !ads.videoRewarded) {
                // No reward: the wheel stays; the player spins again and this time watches to the end.
                ads.videoRewarded = true;
                ads.holdVideo = false;
                engine->Tick();
                ASSERT_TRUE(Press(kPanel, "Btn_Spin")) << "win " << win;
            }
        }
        ASSERT_TRUE(RunUntil([&] { return quits > quitsBefore && Panel(kPanel) == nullptr; }))
            << "win " << win << " video " << video << " held " << ads.holdVideo << " rewarded " << ads.videoRewarded
            << " spun " << spun << " stars " << stars << " quits " << quits - quitsBefore << " open "
            << (Panel(kPanel) != nullptr) << " paid " << (Wheel() ? Wheel()->paid : false) << " idx " << (Wheel() ? Wheel()->spinIndex : -9) << " st "
            << (Wheel() && Wheel()->spinIndex >= 0 ? Wheel()->spinWheelSectors[0]->animator->GetCurrentStateName() : "") << " t "
            << (Wheel() && Wheel()->spinIndex >= 0 ? Wheel()->spinWheelSectors[0]->animator->GetCurrentStateTime() : 0) << "\n"
            << Dump(kPanel);
        for (auto& late : ads.pendingVideo) late(true); // answers after the panel went
        engine->Tick();
        ASSERT_EQ(services->coinCredits.size(), creditsBefore + 1) << "win " << win;
        ASSERT_EQ(quits, quitsBefore + 1) << "win " << win;
        expected += spun ? base * multiplier : base;
        (spun ? spins : closes) += 1;
    }
    EXPECT_EQ(PanelManager::instance().GetPanel(kPanel), nullptr);
    EXPECT_NEAR(services->coins, expected, 1e-6 * expected);
    std::cout << "[ soak     ] 1000 wins (" << spins << " spins, " << closes << " closes): credited " << services->coins
              << ", expected " << expected << "\n";
}

} // namespace
} // namespace game
