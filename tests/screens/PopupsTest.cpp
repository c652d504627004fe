// The small popups: the toast, the settings, rate-us and the Facebook connection, each on its packaged template.

#include "ScreenTestSupport.h"

#include "cash/ports/fakes/RecordingCashScreens.h"
#include "framework/EventNameDef.h"
#include "framework/PrefabBinder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "screens/CommonTips.h"
#include "screens/FacebookConnectView.h"
#include "screens/MainView.h"
#include "screens/PraiseGuidanceView.h"
#include "screens/ScreenUtil.h"
#include "platform/sys/Localization.h"
#include "screens/SettingView.h"
#include "sdk/backend/TWConfig.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace {

class PopupsTest : public screens_test::ScreenBench {
protected:
    // Both resets act on process-wide state. They sit here rather than at the end of the tests
    // because a failed ASSERT returns early and would skip them there.
    void TearDown() override {
        game::CashScreens::Reset();
        Tarnwick::TWConfig::Reset();
        ScreenBench::TearDown();
    }
};

} // namespace

TEST_F(PopupsTest, AToastShowsItsTextHidesByItsAnimationAndASecondOneKeepsTheFirstText) {
    game::CommonTips::CreateView("No Ad Available. Please check back later.");
    game::CommonTips::CreateView("second");
    EXPECT_NE(Dump("CommonTips").find("\"No Ad Available. Please check back later.\""), std::string::npos);
    // The two runs bracket the toast's life: still open after 1.0 s, gone by 2.2 s. The second
    // text was dropped, not queued, or a toast would still be open then.
    engine().RunFor(1.0);
    EXPECT_TRUE(IsOpen("CommonTips"));
    engine().RunFor(1.2);
    EXPECT_FALSE(IsOpen("CommonTips"));
    game::CommonTips::CreateView("second");
    EXPECT_NE(Dump("CommonTips").find("\"second\""), std::string::npos);
}

TEST_F(PopupsTest, SettingsSwitchTheStoredSoundsShowTheDebuggerOnlyInDebugAndCloseOnce) {
    // The config is installed before the view is created, and the view is closed after each round,
    // so the button's state belongs to the current value of debug.
    for (bool debug : {false, true}) {
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->debug = debug;
        Tarnwick::TWConfig::SetInstance(config);
        game::SettingView::CreateView();
        auto* binder = BinderOf("SettingView");
        ASSERT_NE(binder, nullptr);
        EXPECT_EQ(binder->GetObj<plat::Button>("Button_maxMediation")->gameObject()->activeSelf(), debug);
        game::PanelManager::instance().HidePanel("SettingView");
        engine().Tick();
    }
    game::AudioManager::instance().Init();
    game::SettingView::CreateView();
    auto* binder = BinderOf("SettingView");
    auto* sound = binder->GetObj<plat::Toggle>("Toggle_sound");
    EXPECT_TRUE(sound->isOn());
    sound->SetIsOn(false);
    // The default of 1 makes a missing write fail the check, since an absent key would read as on.
    EXPECT_EQ(plat::Prefs::Current().GetInt("soundSwtch", 1), 0);
    EXPECT_EQ(game::AudioManager::instance().GetFloat("SoundEffectVolume"), -80.0f);
    Press("SettingView", "Button_terms");
    ASSERT_EQ(plat::Application::OpenedUrls().size(), 1u);
    Press("SettingView", "Button_close");
    // No engine time passes between the two presses, so the second one reaches a view that is
    // still closing. That is also why the panel can still be fetched below, half a second before
    // it is gone.
    Press("SettingView", "Button_close");
    auto* setting = dynamic_cast<game::SettingView*>(game::PanelManager::instance().GetPanel("SettingView"));
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->onBtn);
    engine().RunFor(0.5);
    EXPECT_FALSE(IsOpen("SettingView"));
}

TEST_F(PopupsTest, FiveStarsEndTheRateUsPacingForGoodAndOneToFourShowTheThanks) {
    // A preset value of 2 tells an untouched limit from both an absent key and the -1 that five
    // stars write.
    plat::Prefs::Current().SetInt(game::MainView::kLifeTimeLimitKey, 2);
    game::PraiseGuidanceView::CreateView();
    Press("PraiseGuidanceView", "Button_OneToFourStar");
    Press("PraiseGuidanceView", "Button_FiveStar"); // the second press of a showing counts for nothing
    EXPECT_EQ(plat::Prefs::Current().GetInt(game::MainView::kLifeTimeLimitKey), 2);
    // The toast shows the term's own name because this test adds no text for it.
    EXPECT_NE(Dump("CommonTips").find("\"PraiseGuidance\""), std::string::npos);
    engine().RunFor(0.5);
    EXPECT_FALSE(IsOpen("PraiseGuidanceView"));

    game::PraiseGuidanceView::CreateView();
    Press("PraiseGuidanceView", "Button_FiveStar");
    EXPECT_EQ(plat::Prefs::Current().GetInt(game::MainView::kLifeTimeLimitKey), -1);
    // Overwriting the -1 by hand makes a repeated write visible: if the second press counted, the
    // 7 would turn back into -1.
    plat::Prefs::Current().SetInt(game::MainView::kLifeTimeLimitKey, 7);
    Press("PraiseGuidanceView", "Button_FiveStar");
    EXPECT_EQ(plat::Prefs::Current().GetInt(game::MainView::kLifeTimeLimitKey), 7); // no second write
}

TEST_F(PopupsTest, TheFacebookRewardIsBookedOnlyAfterASuccessfulLoginAndOnlyOnce) {
    auto cash = std::make_shared<game::RecordingCashScreens>();
    game::CashScreens::Install(cash);
    context.data.gameConfiguration.facebookConfig = game::FacebookConfig{true, 4, 5, 2, 1};
    // The SDK's request count keeps growing over the three rounds, so each round waits for it to
    // pass the count the previous one ended with.
    int logins = 0;
    struct Outcome {
        plat::FacebookSimSettings::Outcome outcome;
        bool rewardOpens;
    };
    // Success comes last: its reward popup must still be open after the loop, while the two rounds
    // before it must leave that popup closed.
    const Outcome outcomes[] = {{plat::FacebookSimSettings::Outcome::Cancel, false},
                                {plat::FacebookSimSettings::Outcome::Failure, false},
                                {plat::FacebookSimSettings::Outcome::Success, true}};
    for (const auto& o : outcomes) {
        plat::FacebookSimSettings settings;
        settings.outcome = o.outcome;
        plat::FacebookSdk::Shared().Configure(settings);
        game::FacebookConnectView::CreateView();
        EXPECT_NE(Dump("FacebookConnectView").find("\"2\""), std::string::npos); // 2 x rate 1, no decimals
        Press("FacebookConnectView", "connectBtn");
        engine().RunUntil([&] { return plat::FacebookSdk::Shared().loginRequests() > logins; }, 10);
        logins = plat::FacebookSdk::Shared().loginRequests();
        // The login completes outside the engine, so the loop sleeps in real time for it and ticks
        // so that the main thread can take up the result. The cap of 2000 rounds turns a login
        // that never completes into failed checks instead of a hang.
        for (int i = 0; i < 2000 && plat::ExternalWork::Pending() > 0; ++i) {
            engine().Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine().RunFor(0.1);
        Press("FacebookConnectView", "closeBtn"); // closing before the animation ends changes nothing
        engine().RunFor(0.5);
        EXPECT_FALSE(IsOpen("FacebookConnectView"));
        EXPECT_EQ(IsOpen("FacebookRewardView"), o.rewardOpens);
    }
    EXPECT_TRUE(cash->calls.empty()); // nothing before the reward popup's animation ends
    engine().RunFor(2.0);
    EXPECT_FALSE(IsOpen("FacebookRewardView"));
    // The flight is started before the cash is added, and both carry the 2 shown in the connect
    // popup.
    EXPECT_EQ(cash->calls, (std::vector<std::string>{"FlyReward 8 2", "AddCash 2"}));
    EXPECT_EQ(plat::Prefs::Current().GetInt(game::FacebookRewardView::kRewardedKey), 1);
    EXPECT_TRUE(plat::FacebookSdk::Shared().IsLoggedIn());

    // Logged out and connected again: the reward popup shows, but nothing is booked twice.
    plat::FacebookSdk::Shared().LogOut();
    // Opening the reward popup directly skips the login, so it is the stored rewarded key that has
    // to prevent a second booking. The 2.0 s are the same span in which the first booking took
    // place.
    game::FacebookRewardView::CreateView();
    engine().RunFor(2.0);
    EXPECT_EQ(cash->calls.size(), 2u);
}

// The terms that are names rather than sentences get their English text at boot, with a place for every argument
// the screens give them, so no screen shows a term's name; a text the term already has is kept.
TEST_F(PopupsTest, TermsNamedRatherThanWrittenGetAnEnglishTextAndKeepTheirOwn) {
    plat::Localization::Reset();
    plat::Localization::SetLanguage("en");
    // Added before the English terms, so that the check at the end can show that an existing text
    // is not overwritten.
    plat::Localization::AddTerms("en", {{"WithdrawTaskLevel", "Level {0} in {1}"}});
    game::screens::AddEnglishTerms();
    const struct {
        const char* term;
        std::vector<std::string> args;
    } cases[] = {
        {"WithdrawQueue", {"25", "23", "4"}}, {"WithdrawTaskLevel", {"12", "3 days"}},
        {"CashTodayExtraRewardTask", {"5", "2"}}, {"CashTodayWitoutExtraRewardTask", {}},
        {"CashTodayWithDrawTask", {"pass", "3", "Levels"}}, {"CashTodayGuideTips2", {}}, {"PraiseGuidance", {}},
        {"IncorrectAccountFormat", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const std::string text = plat::Localization::Translate(c.term);
        EXPECT_NE(text, c.term);
        // The number of arguments differs from term to term, so they are collected at run time. A
        // text that asks for more arguments than its screen gives makes vformat throw and fails
        // the test.
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        for (const auto& a : c.args) store.push_back(a);
        const std::string shown = fmt::vformat(text, store);
        // An argument the text has no place for raises no error in fmt, so each one is looked for
        // in the result. For example, "Level {0} in {1}" with 12 and 3 days gives "Level 12 in 3
        // days", which contains both.
        for (const auto& a : c.args) EXPECT_NE(shown.find(a), std::string::npos) << shown;
        EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
    }
    EXPECT_EQ(plat::Localization::Translate("WithdrawTaskLevel"), "Level {0} in {1}");
    plat::Localization::Reset();
}
