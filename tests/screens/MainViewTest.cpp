// The main view's set-up runs its steps in one order, and the popups they open stack in that order, each over the
// one before: the status card, the H5 entrances, the end of the loading panel, the level cover's close, the
// ticker, the Facebook offer before rate-us and the booster unlock, then the tutorial, the prop unlock and the
// daily-cash first-withdrawal guide.

#include "ScreenTestSupport.h"

#include "cash/ports/CashScreensPort.h"
#include "framework/EventNameDef.h"
#include "framework/TimeUtil.h"
#include "screens/FacebookConnectView.h"
#include "screens/MainView.h"
#include "screens/PraiseGuidanceView.h"
#include "screens/ports/ScreenFlowPort.h"
#include "sdk/backend/UserInfo.h"
#include "sdk/device/TWBase.h"
#include "web/ports/WebScreensPort.h"

#include <fmt/format.h>

namespace {

// One log for the three ports the main view calls, and for the panels and bus events seen between the calls.
class StepLog final : public game::CashScreensPort, public game::ScreenFlowPort, public game::WebScreensPort {
public:
    std::vector<std::string> steps;

    // The loading panel and the popups do not report to the log themselves, so each port call or
    // bus event first looks at what has changed since the one before and only then adds its own
    // step. An "open" entry therefore means that the panel appeared at some point between the
    // previous call and the step listed after it.
    void Note(const std::string& step) {
        // The flag makes this a one-time entry per case. No panel at all counts as finished, so a
        // loading panel has to exist before the main view is created.
        if (!loadingGone && game::LoadingPanel::panel() == nullptr) {
            loadingGone = true;
            steps.push_back("loading panel finished");
        }
        // Two panels that opened between the same two calls are logged in the order of this list,
        // whichever came first; their sorting orders still tell them apart.
        for (const char* panel : {game::FacebookConnectView::kPanelName, game::PraiseGuidanceView::kPanelName}) {
            auto* open = game::PanelManager::instance().GetPanel(panel);
            // The null test comes first, so a closed panel is not marked as seen. After that the
            // set lets a panel through once, and closing and reopening it adds no second entry. A
            // panel without a canvas is logged at -1.
            if (open != nullptr && opened.insert(panel).second)
                steps.push_back(fmt::format("open {} at {}", panel, open->canvas ? open->canvas->sortingOrder() : -1));
        }
        // An empty step only polls, which lets the test pick up a popup opened after the last port
        // call.
        if (!step.empty()) steps.push_back(step);
    }

    // Overrides with an empty body leave no trace in the steps, so the test neither requires nor
    // forbids these calls.
    void CheckWithdrawItemStatus() override {}
    void CheckCashTodayStatus() override {}
    void AddNotification() override {}
    void AddCash(double) override {}
    void FlyReward(int, double) override {}
    void OpenWithdrawView() override {}
    // The continuation runs at once, as if the guide had been shown and closed, so a caller
    // waiting for it is not held up.
    void OpenWithdrawGuide(std::function<void()> then) override {
        if (then) then();
    }
    void InitMainViewCards(game::BasePanel&, bool isReward, bool daily) override {
        Note(fmt::format("cards {} {}", isReward, daily));
    }
    void StartMainViewBroadcast(game::BasePanel&, bool) override { Note("ticker"); }
    // The text is fixed and both flags are dropped; the 1 is not a value passed in.
    void CheckMainViewWithdrawGuide(game::BasePanel&, bool, bool) override { Note("withdraw guide 1"); }

    void OpenLevelEntry(bool) override {}
    void OpenLevelLoading(std::function<void()>) override {}
    void OpenBoosterUnlock() override { Note("booster unlock"); }
    void CheckMainViewGuide(game::BasePanel&, plat::Button*) override { Note("tutorial"); }
    void CheckPropUnlock(game::BasePanel&) override { Note("prop unlock"); }

    void H5ManagerInit() override {}
    void WaterfallH5ManagerInit() override {}
    void H5PopAdIconInit() override {}
    void CreateH5Entrance(plat::GameObject*) override { Note("H5 entrance"); }
    void CreateH5GameEntrance(plat::GameObject*) override { Note("H5 game entrance"); }

    void OnEnterLevelFinish(const game::EventObjects&) { Note("ENTER_LEVEL_FINISH"); }

    // Both members carry over from one Note to the next, so the test must clear them together with
    // the steps before each case.
    bool loadingGone = false;
    std::set<std::string> opened;
};

class MainViewTest : public screens_test::ScreenBench {
protected:
    void SetUp() override {
        ScreenBench::SetUp();
        // One object stands behind all three ports, which is what makes calls to different ports
        // comparable in a single order.
        game::CashScreens::Install(log);
        game::ScreenFlow::Install(log);
        game::WebScreens::Install(log);
        // The handler is bound to a raw pointer, so the log has to stay alive while events can
        // reach it; the fixture's shared_ptr holds it for the whole test.
        game::EventDispatcher::instance().Register(game::EventNameDef::ENTER_LEVEL_FINISH, log.get(),
                                                   &StepLog::OnEnterLevelFinish);
        game::TimeUtil::SetServerTime(1767225600.0); // 2026-01-01: the daily counts need a synced clock
    }
    void TearDown() override {
        game::CashScreens::Reset();
        game::ScreenFlow::Reset();
        game::WebScreens::Reset();
        Tarnwick::TWBase::SetUserInfo(nullptr);
        game::TimeUtil::Reset();
        ScreenBench::TearDown();
    }
    std::shared_ptr<StepLog> log = std::make_shared<StepLog>();
};

} // namespace

TEST_F(MainViewTest, TheStepsRunAndTheirPopupsStackInTheirOrder) {
    struct Case {
        const char* what;
        bool cashUser;
        bool daily;
        bool popups; // the Facebook offer, rate-us and the booster unlock all due
        std::vector<std::string> steps;
    };
    // The main view sorts at 100 and each popup 100 above the panel below it. With Facebook open
    // at 200, rate-us lands at 300; the coin user has no Facebook popup, so rate-us takes 200. The
    // booster unlock is only a logged call here and adds no layer.
    const Case cases[] = {
        {"cash user, daily cash, every popup due",
         true,
         true,
         true,
         {"open FacebookConnectView at 200", "cards true true", "H5 entrance", "H5 game entrance",
          "loading panel finished", "ENTER_LEVEL_FINISH", "ticker", "open PraiseGuidanceView at 300", "booster unlock",
          "tutorial", "prop unlock", "withdraw guide 1"}},
        {"cash user, payout tiers",
         true,
         false,
         false,
         {"cards true false", "H5 entrance", "H5 game entrance", "loading panel finished", "ENTER_LEVEL_FINISH",
          "ticker", "tutorial", "prop unlock", "withdraw guide 1"}},
        // A coin user is never offered Facebook; rate-us and the booster unlock still open.
        {"coin user, every popup due",
         false,
         false,
         true,
         {"cards false false", "H5 entrance", "H5 game entrance", "loading panel finished", "ENTER_LEVEL_FINISH",
          "ticker", "open PraiseGuidanceView at 200", "booster unlock", "tutorial", "prop unlock", "withdraw guide 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each case keeps counts and limits saved by an earlier case from
        // suppressing a popup that is due in this one.
        plat::Prefs::Install(plat::Prefs::InMemory());
        log->steps.clear();
        log->opened.clear();
        log->loadingGone = false;
        auto user = std::make_shared<Tarnwick::UserInfo>();
        user->reward(c.cashUser);
        Tarnwick::TWBase::SetUserInfo(user);
        auto& config = context.data.gameConfiguration;
        // Only the first field differs between cases. The coin user's last case has it set too and
        // still expects no offer, so the user's kind decides there.
        config.facebookConfig = game::FacebookConfig{c.popups, 1, 0, 1, 5};
        config.praiseGuidanceConfig = game::PraiseGuidanceConfig{c.popups ? 1 : 99, 0, 5};
        config.boosterUnlockLevel = c.popups ? 1 : 99;
        context.data.withdrawConfig.newWithdrawSwitch = c.daily ? 1 : 0;
        // Without this panel the very first Note would log "loading panel finished" ahead of the
        // cards step.
        ASSERT_NE(game::LoadingPanel::Create({}), nullptr);

        ASSERT_NE(game::MainView::CreateView(), nullptr);
        log->Note("");
        EXPECT_EQ(log->steps, c.steps);
        EXPECT_EQ(game::PanelManager::instance().GetPanel(game::MainView::kPanelName)->canvas->sortingOrder(), 100)
            << "the popups open over the main view";

        // The next case again expects the main view at 100, so the panels are closed and the
        // manager is rebuilt before it starts.
        game::PanelManager::instance().HideAllPanels();
        game::PanelManager::Reset();
        game::PanelManager::instance().Init();
        engine().Tick();
    }
}
