// The cash-out ticker: its settings from module "withdrawTips", the amounts and texts of a scripted draw, and the
// timing of its bursts on the virtual clock, from the shipped ticker template.

#include "CashViewTestSupport.h"

#include "cash/views/BroadcastView.h"
#include "framework/ResourceManager.h"
#include "framework/TimeUtil.h"
#include "match3/data/VelmothManager.h"

namespace game {
namespace {

using cashview::CashViewBench;

// 2026-03-10T12:00:00Z
constexpr double kNow = 1773144000.0;

class TickerTest : public CashViewBench {
protected:
    void SetUp() override {
        CashViewBench::SetUp();
        level = StartLevelAt(kNow, 5);
        BroadcastView::Reset();
        fetches = 0;
        BroadcastView::fetchModule = [this]() -> std::optional<std::string> {
            ++fetches;
            return moduleText;
        };
    }
    void TearDown() override {
        BroadcastView::Reset();
        VelmothManager::instance = nullptr;
        CashViewBench::TearDown();
    }
    // The main view's "broadcast" object with the ticker template under it.
    plat::GameObject* Broadcast() {
        auto* canvas = plat::GameObject::Find("Canvas");
        auto* broadcast = plat::CreateUIObject("broadcast", canvas->transform());
        ResourceManager::instance().InstantiateGameObject(BroadcastView::kResId, broadcast->transform());
        return broadcast;
    }
    VelmothManager* level = nullptr;
    int fetches = 0;
    std::optional<std::string> moduleText;
};

TEST_F(TickerTest, TheModuleSettingsReadWithTheirDefaults) {
    struct Case {
        const char* text;
        float showTime, intervalMin, intervalMax;
        int countMin, countMax, beginLevel;
        size_t rows;
    };
    const Case cases[] = {
        {BroadcastData::DefaultText(), 3, 10, 20, 3, 5, 5, 3},
        {R"({"showTime": 4, "timeInterval": "20,10", "showItemCount": "1,1", "beginLevel": "7"})", 4, 10, 20, 1, 1, 7,
         3},
        {R"({"showTime": "2.5", "timeInterval": "x", "withdrawNum": [{"usNum": "7", "usWeight": 1}]})", 2.5f, 10, 20,
         3, 5, 5, 1},
        {"not json", 3, 10, 20, 3, 5, 5, 3},
    };
    for (const auto& c : cases) {
        const BroadcastData d = BroadcastData::Read(c.text);
        EXPECT_FLOAT_EQ(d.withdrawShowTime, c.showTime) << c.text;
        EXPECT_FLOAT_EQ(d.timeIntervalMin, c.intervalMin) << c.text;
        EXPECT_FLOAT_EQ(d.timeIntervalMax, c.intervalMax) << c.text;
        EXPECT_EQ(d.showBroadcastCountMin, c.countMin) << c.text;
        EXPECT_EQ(d.showBroadcastCountMax, c.countMax) << c.text;
        EXPECT_EQ(d.beginLevel, c.beginLevel) << c.text;
        EXPECT_EQ(d.withdrawNum.size(), c.rows) << c.text;
    }
}

TEST_F(TickerTest, AmountsComeFromTheWeightedRowsTimesTheRate) {
    exchange->entry = CountryExchange{"US", 2.0f, "$"};
    const BroadcastData d = BroadcastData::Read(BroadcastData::DefaultText());
    struct Case {
        int extraSwitch;
        int draw;      // the weighted draw in [0, 1000]
        double amount; // x rate 2
    };
    const Case cases[] = {
        {0, 0, 1000},   {0, 800, 1000}, {0, 801, 2000}, {0, 1000, 2000},
        {1, 0, 600},    // the first range's low end, 300 x 2
        {1, 801, 2000}, // the second range's low end
    };
    for (const auto& c : cases) {
        context.data.withdrawConfig.newWithdrawextraRewardSwitch = c.extraSwitch;
        plat::Random::Shared().UseScript({c.draw, 0});
        EXPECT_NEAR(d.GetCash(), c.amount, 1e-3) << c.extraSwitch << " " << c.draw;
    }
    // No rows: the fixed fallbacks, without the rate.
    BroadcastData empty = d;
    empty.withdrawNum.clear();
    empty.withdrawNextDayNum.clear();
    context.data.withdrawConfig.newWithdrawextraRewardSwitch = 0;
    EXPECT_DOUBLE_EQ(empty.GetCash(), 100.0);
    context.data.withdrawConfig.newWithdrawextraRewardSwitch = 1;
    EXPECT_DOUBLE_EQ(empty.GetCash(), 65.23);
}

TEST_F(TickerTest, ABurstShowsItsAnnouncementsOnTimeAndThenDisappears) {
    plat::Random::Shared().UseScript({0}); // every draw at its low end
    auto* broadcast = Broadcast();
    BroadcastView* view = BroadcastView::CreateView(broadcast->transform(), true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->root);
    EXPECT_EQ(fetches, 1);
    EXPECT_FALSE(view->root->activeSelf());
    engine->RunFor(2.9);
    EXPECT_FALSE(view->root->activeSelf()) << "the first wait is 3 s";
    engine->RunFor(0.2);
    EXPECT_TRUE(view->root->activeSelf());
    EXPECT_EQ(view->shown, 1);
    // Ten seconds before the server clock's now (12:00:03 by then).
    EXPECT_EQ(view->text1->text().rfind("ID:100*****100 cashed out $500 by PayPal at 2026-03-10 11:59:5", 0), 0u)
        << view->text1->text();
    EXPECT_EQ(view->text2->text(), view->text1->text());
    engine->RunFor(3.0);
    EXPECT_EQ(view->shown, 2);
    engine->RunFor(3.0);
    EXPECT_EQ(view->shown, 3) << "a burst of three";
    engine->RunFor(3.5); // the burst ends at 12 s and the ticker's leaving animation ends
    EXPECT_FALSE(view->root->activeSelf());
    engine->RunFor(9.0);
    EXPECT_EQ(view->shown, 3) << "the pause after a burst is 10 s";
    engine->RunFor(1.0);
    EXPECT_EQ(view->shown, 4);
    EXPECT_TRUE(view->root->activeSelf());
    // A second ticker of the process reuses the module text.
    BroadcastView::CreateView(Broadcast()->transform(), true);
    EXPECT_EQ(fetches, 1);
}

TEST_F(TickerTest, ACoinUserOrAnEarlyLevelShowsNothing) {
    auto* coin = Broadcast();
    EXPECT_EQ(BroadcastView::CreateView(coin->transform(), false), nullptr);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(fetches, 0) << "no fetch for a coin user";
    level->lastSelectedLevel = 4;
    moduleText = std::string(R"({"beginLevel": 5})");
    BroadcastView* view = BroadcastView::CreateView(Broadcast()->transform(), true);
    ASSERT_NE(view, nullptr);
    engine->RunFor(60.0);
    EXPECT_EQ(view->shown, 0);
    EXPECT_FALSE(view->root->activeSelf());
}

} // namespace
} // namespace game
