// The ad pacing records: the interval walk, the stored countdowns of each popup button, the level-end rule, the
// login-ad draw and the language overrides of the daily limits.

#include "DataTestSupport.h"

#include "match3/data/AdConfig.h"
#include "match3/data/ModuleRecords.h"

namespace game {
namespace {

using datatest::DataTest;

// The rows must be in ascending order of level. At level 9 the walk passes {1, 3} and stops at
// {10, 1}, which gives 3; at level 10 it passes both and gives 1. If no row was passed, the result
// is 0.
TEST(GetNewInterval, TakesTheLastRowStartedBeforeTheFirstRowAboveTheLevel) {
    const std::vector<ADInterval> sorted = {{1, 3}, {10, 1}};
    const std::vector<ADInterval> unsorted = {{10, 1}, {1, 3}};
    struct Case {
        const std::vector<ADInterval>* rows;
        int level;
        int expected;
    };
    const std::vector<ADInterval> none;
    const Case cases[] = {
        {&sorted, 0, 0},   {&sorted, 1, 3},   {&sorted, 9, 3}, {&sorted, 10, 1},
        {&sorted, 500, 1}, {&unsorted, 5, 0}, // the walk stops at the first row, so nothing was passed
        {&none, 5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ADPlaneConfig::GetNewInterval(c.level, *c.rows), c.expected) << c.level;
}

class Pacing : public DataTest {
protected:
    // Presses at one level, "x" for an ad and "." for none.
    template <typename F> std::string Presses(int n, F press) {
        // The presses become one string, so a failure shows which press went wrong. Each press may
        // change the stored countdown, so it is made exactly once per character.
        std::string out;
        for (int i = 0; i < n; ++i) out += press() ? 'x' : '.';
        return out;
    }
};

TEST_F(Pacing, EveryPopupButtonCountsDownUnderItsOwnKey) {
    ADConfiguration ad;
    // Two presses without an ad follow each ad from level 1 on, and none from level 10 on. All six
    // rules get the same rows and begin level, so the same presses must give the same pattern
    // whichever button is pressed.
    const std::vector<ADInterval> rows = {{1, 2}, {10, 0}};
    ad.gameEnter.gameEnterPlayBtn_ins_begin = 3;
    ad.gameEnter.gameEnterPlayBtn_insList = rows;
    ad.gameEnter.gameEnterCloseBtn_ins_begin = 3;
    ad.gameEnter.gameEnterCloseBtn_insList = rows;
    ad.gameRetry.gameRetryPlayBtn_ins_begin = 3;
    ad.gameRetry.gameRetryPlayBtn_insList = rows;
    ad.gameRetry.gameEnterCloseBtn_ins_begin = 3; // the retry close rule's begin, under the entry's key name
    ad.gameRetry.gameRetryCloseBtn_insList = rows;
    ad.gameLose.gameLoseCloseBtn_ins_begin = 3;
    ad.gameLose.gameLoseCloseBtn_insList = rows;
    ad.getProp.getPropCloseBtn_ins_begin = 3;
    ad.getProp.getProp_insList = rows;
    struct Case {
        const char* key;
        std::function<bool(int)> press;
    };
    auto& p = prefs();
    const Case cases[] = {
        {"GameEnterPlayBtnNeedIns", [&](int l) { return ad.gameEnter.PlayBtnNeedIns(l, p); }},
        {"GameEnterCloseBtnNeedIns", [&](int l) { return ad.gameEnter.CloseBtnNeedIns(l, p); }},
        {"GameRetryPlayBtnNeedIns", [&](int l) { return ad.gameRetry.PlayBtnNeedIns(l, p); }},
        {"GameRetryCloseBtnNeedIns", [&](int l) { return ad.gameRetry.CloseBtnNeedIns(l, p); }},
        {"GameLoseCloseBtnNeedIns", [&](int l) { return ad.gameLose.CloseBtnNeedIns(l, p); }},
        {"GetPropCloseBtnNeedIns", [&](int l) { return ad.getProp.CloseBtnNeedIns(l, p); }},
    };
    // The presses of one case build on each other: the key written at level 5 is what level 10
    // starts from. The preferences are emptied between cases so that a key written by the wrong
    // rule can be noticed.
    for (const auto& c : cases) {
        p.DeleteAll();
        EXPECT_EQ(Presses(3, [&] { return c.press(2); }), "...") << c.key; // below the begin level
        // A press below the begin level must not start the countdown, or the first press at level
        // 5 might not show an ad.
        EXPECT_FALSE(p.HasKey(c.key)) << c.key;
        // With no key stored the first press is due. It shows an ad and stores the interval 2, the
        // next two presses count it down to 0, and the fourth shows again.
        EXPECT_EQ(Presses(7, [&] { return c.press(5); }), "x..x..x") << c.key;
        // The seventh press showed an ad, so the full interval has just been stored again.
        EXPECT_EQ(p.GetInt(c.key), 2) << c.key;
        // From level 10 the interval is 0: the countdown left from level 5 runs out, then every press shows.
        EXPECT_EQ(Presses(5, [&] { return c.press(10); }), "..xxx") << c.key;
        for (const auto& other : cases) {
            // This compares the addresses of the key texts, not their characters. It works because
            // each case has a different literal and c is itself an element of the same array.
            if (other.key != c.key) {
                EXPECT_FALSE(p.HasKey(other.key)) << c.key << " wrote " << other.key;
            }
        }
    }
}

TEST_F(Pacing, ABeginBelowZeroNeverShowsAndNeverWrites) {
    GameEnter enter;
    enter.gameEnterPlayBtn_ins_begin = -1;
    // Level 50 lies above a begin of -1, so a plain comparison with the begin level would let the
    // ad through. A negative begin has to be treated as off.
    EXPECT_EQ(Presses(4, [&] { return enter.PlayBtnNeedIns(50, prefs()); }), "....");
    EXPECT_FALSE(prefs().HasKey("GameEnterPlayBtnNeedIns"));
}

TEST_F(Pacing, ACountdownBelowZeroIsDue) {
    // A negative interval once sent leaves the countdown below 0; it must not switch the placement off for good.
    GetProp prop;
    prop.getPropCloseBtn_ins_begin = 1;
    prop.getProp_insList = {{1, -2}};
    // Each ad stores -2 as the next countdown. The following press finds a value below 0 and is
    // due again, hence an ad at every press.
    EXPECT_EQ(Presses(3, [&] { return prop.CloseBtnNeedIns(4, prefs()); }), "xxx");
    prefs().SetInt("GetPropCloseBtnNeedIns", -7);
    prop.getProp_insList = {{1, 1}};
    // The stored -7 is due at once. That ad replaces it with the interval of 1, and from there the
    // rule alternates normally.
    EXPECT_EQ(Presses(4, [&] { return prop.CloseBtnNeedIns(4, prefs()); }), "x.x.");
}

TEST_F(Pacing, TheLevelEndAdIsForCashUsersFromItsBeginLevel) {
    LevelEndAd rule;
    rule.levelEndAd_ins_begin = 4;
    rule.levelEndAd_insList = {{4, 1}};
    // For a user who is not a cash user the rule answers before it touches the store, even at
    // level 9, well past the begin level.
    EXPECT_EQ(Presses(3, [&] { return rule.CheckPassLevelAd(9, false, prefs()); }), "...");
    EXPECT_FALSE(prefs().HasKey("CheckPassLevelAd"));
    EXPECT_EQ(Presses(2, [&] { return rule.CheckPassLevelAd(3, true, prefs()); }), "..");
    // The first press at the begin level shows an ad, so the two refused presses at level 3 have
    // left no countdown behind. After it the interval of 1 gives one quiet press between ads.
    EXPECT_EQ(Presses(4, [&] { return rule.CheckPassLevelAd(4, true, prefs()); }), "x.x.");
}

TEST_F(Pacing, TheWinAndStarSettlementRules) {
    GameWinAdControl win;
    // This differs from the popup buttons, where a begin below 0 means off. Here the spin button
    // shows its video from the first press at level 1.
    win.spinBtn_video_begin = -1; // below 0 does not switch it off
    win.SpinBtn_videoList = {{1, 1}};
    win.CloseBtn_ins_begin = 5;
    EXPECT_EQ(Presses(3, [&] { return win.SpinBtnNeedVideo(1, prefs()); }), "x.x");
    EXPECT_EQ(Presses(2, [&] { return win.CloseBtnNeedIns(4, prefs()); }), "..");
    // No interval rows are set for the close button, so its interval is 0 and every press from
    // level 5 on shows an ad.
    EXPECT_EQ(Presses(2, [&] { return win.CloseBtnNeedIns(5, prefs()); }), "xx");
    StarSettlementConfig star;
    star.multiple = 3.0f;
    star.starSettlementCloseBtn_insList = {{1, 2}};
    EXPECT_EQ(Presses(4, [&] { return star.CloseBtnNeedIns(1, prefs()); }), "x..x");
    EXPECT_FALSE(star.ClaimBtnNeedAd(2.5f));
    // The claim button needs an ad once the multiple reached is at least the configured one;
    // equality counts.
    EXPECT_TRUE(star.ClaimBtnNeedAd(3.0f));
}

// These rules only compare a level with a threshold or read a switch. They take no preferences,
// and the last check makes sure that nothing was stored.
TEST_F(Pacing, TheBoosterPlayButtonAndTheLossPlayButtonAreNoCountdowns) {
    GameEnter enter;
    enter.playBoosterBtn_video_begin = 4;
    EXPECT_FALSE(enter.PlayBoosterBtnNeedVideo(3));
    EXPECT_TRUE(enter.PlayBoosterBtnNeedVideo(4));
    GameRetry retry;
    EXPECT_FALSE(retry.PlayBoosterBtnNeedVideo(100)); // absent: off
    GameLose lose;
    EXPECT_FALSE(lose.PlayBtn_videoOrIns_switch());
    // A value of 2 counts as on too, so the switch is not limited to 0 and 1.
    lose.playBtn_videoOrIns_switch = 2;
    EXPECT_TRUE(lose.PlayBtn_videoOrIns_switch());
    EXPECT_TRUE(prefs().Keys().empty());
}

// A draw below the first weight gives type 0, anything else type 1: with "70,30", 69 gives 0 and
// 70 gives 1. With "0,0" even a draw of 0 is not below the first weight, so the type is 1. A
// single weight is enough, but an empty or partly unreadable list stores no type.
TEST_F(Pacing, TheLoginAdTypeIsDrawnOnceByWeight) {
    struct Case {
        const char* weights;
        int draw;
        std::optional<int> type;
    };
    const Case cases[] = {
        {"70,30", 69, 0}, {"70,30", 70, 1},      {"0,0", 0, 1},
        {"5", 3, 0},      {"", 0, std::nullopt}, {"70,x", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        prefs().DeleteAll();
        LoginAd login;
        login.loginWeight = c.weights;
        login.adType = 1;
        plat::ScriptedSource random({c.draw});
        login.InitLoginAdType(prefs(), random);
        EXPECT_EQ(prefs().HasKey("playerAdType"), c.type.has_value()) << c.weights;
        if (c.type) {
            EXPECT_EQ(prefs().GetInt("playerAdType"), *c.type) << c.weights;
        }
        // The loading kind is copied from the record's adType whether or not the weights could be
        // used.
        EXPECT_EQ(prefs().GetInt("LoadingAdType"), 1) << c.weights;
    }
    // Never drawn again while the stored type exists; the record's own key name is used.
    LoginAd login;
    login.loginWeight = "0,10";
    login.playerAdType = "myType";
    prefs().SetInt("myType", 0);
    plat::ScriptedSource random({5});
    // With the weights "0,10" a draw of 5 would give type 1. The stored 0 surviving proves that no
    // new type was written.
    login.InitLoginAdType(prefs(), random);
    EXPECT_EQ(prefs().GetInt("myType"), 0);
}

// The login ad across launches and days: each step is one start of the game on `day`; "enter" is the game
// loader marking the main view entered, "watch" a login ad watched to its end.
TEST_F(Pacing, TheLoginAdRuleAcrossLaunchesAndDays) {
    // The three fields are the date of the start, whether the ad is expected, and whether the
    // player watches it to the end.
    struct Step {
        const char* day;
        bool wanted;
        bool watch;
    };
    struct Case {
        const char* name;
        int draw; // the weighted draw of "70,30": below 70 type 0, else type 1
        bool cash;
        int adSwitch;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"type 0: every later start", 10, true, 1,
         {{"2026-03-10", false, false}, {"2026-03-10", true, true}, {"2026-03-10", true, false}}},
        {"type 0 without watching: still every start", 10, true, 1,
         {{"2026-03-10", false, false}, {"2026-03-10", true, false}, {"2026-03-11", true, false}}},
        {"type 1: the first start of a later day", 80, true, 1,
         {{"2026-03-10", false, false},
          {"2026-03-10", false, false},
          {"2026-03-11", true, true},
          {"2026-03-11", false, false},
          {"2026-03-12", true, false},
          {"2026-03-12", true, false}}},
        {"a coin user never", 10, false, 1, {{"2026-03-10", false, false}, {"2026-03-11", false, false}}},
        {"switched off", 10, true, 0, {{"2026-03-10", false, false}, {"2026-03-11", false, false}}},
    };
    // For type 1, a watched ad settles that date: on 2026-03-11 the second start asks for none. An
    // ad that was not watched stays wanted, as both starts on 2026-03-12 show.
    for (const auto& c : cases) {
        prefs().DeleteAll();
        LoginAd login;
        login.adSwitch = c.adSwitch;
        login.loginWeight = "70,30";
        // One scripted draw serves all starts of a case, because a type once stored is not drawn
        // again.
        plat::ScriptedSource random({c.draw});
        int start = 0;
        for (const auto& step : c.steps) {
            EXPECT_EQ(login.CheckLoginAdType(prefs(), random, c.cash, step.day), step.wanted)
                << c.name << ", start " << start;
            if (step.watch) login.ShowAdSuccess(prefs(), step.day);
            // The mark is set after the check, so the first start of a case is judged without it
            // and the later starts with it.
            prefs().SetString(kLoginAdKey, "1"); // the main view was entered
            ++start;
        }
    }
}

TEST_F(Pacing, TheLoginAdPlacementFollowsTheTypeAndTheLoadingKind) {
    struct Case {
        std::optional<int> type;
        std::optional<int> loading;
        const char* name;
    };
    // Type 0 gives the next-login names and type 1 the next-day ones. A loading kind of 1, or none
    // stored, means video; 0 and 2 both mean ins. A type that is absent or unknown gives an empty
    // name.
    const Case cases[] = {
        {0, 1, "video_ad_nextlogin"},     {0, 0, "ins_ad_nextlogin"},       {0, std::nullopt, "video_ad_nextlogin"},
        {1, 1, "video_ad_nextdaylogin"},  {1, 2, "ins_ad_nextdaylogin"},    {2, 1, ""},
        {std::nullopt, 1, ""},
    };
    for (const auto& c : cases) {
        prefs().DeleteAll();
        if (c.type) prefs().SetInt("playerAdType", *c.type);
        if (c.loading) prefs().SetInt(kLoadingAdTypeKey, *c.loading);
        EXPECT_EQ(LoginAd{}.GetAdName(prefs()), c.name) << c.type.value_or(-1) << "/" << c.loading.value_or(-1);
    }
    // A type other than 0 and 1 stores nothing when its ad was watched.
    prefs().DeleteAll();
    prefs().SetInt("playerAdType", 2);
    LoginAd{}.ShowAdSuccess(prefs(), "2026-03-10");
    EXPECT_FALSE(prefs().HasKey(kLoginAdKey));
    EXPECT_FALSE(prefs().HasKey(kLoginDayKey));
}

TEST(ExtraAdDailyControl, TheLanguageChoosesWhichLimitsCount) {
    struct Case {
        const char* language;
        int begin;
        int limit;
    };
    // The text "id" is a language code here, not an identifier. "pt-PT" gets the general limits,
    // so the whole tag has to match and not just "pt".
    const Case cases[] = {{"id", 2, 6}, {"pt-BR", 4, 8}, {"pt-PT", 3, 10}, {"en", 3, 10}};
    for (const auto& c : cases) {
        // InitData writes the chosen pair over beginCount and countLimit, so each language needs a
        // fresh record.
        ExtraAdDailyControl d;
        // After the first value come three pairs of begin and limit: the general one (3, 10), the
        // one for "pt-BR" (4, 8) and the one for "id" (2, 6).
        d.woSouDailyAdControl = {{1, 3, 10, 4, 8, 2, 6}};
        // Two rows make sure that InitData goes through the whole list and does not stop after its
        // first row.
        d.okSpinDailyAdControl = {{1, 3, 10, 4, 8, 2, 6}, {2, 3, 10, 4, 8, 2, 6}};
        d.InitData(c.language);
        for (const auto* list : {&d.woSouDailyAdControl, &d.okSpinDailyAdControl})
            for (const auto& row : *list) {
                EXPECT_EQ(row.beginCount, c.begin) << c.language;
                EXPECT_EQ(row.countLimit, c.limit) << c.language;
            }
    }
}

} // namespace
} // namespace game
