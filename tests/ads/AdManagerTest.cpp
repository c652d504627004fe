// The game's ad facade on the simulated networks: what each placement call answers (rewarded, closed early,
// failing to load or to show; an interstitial shown or failing), when an ad is counted for the withdrawal tasks
// and when the toast opens; the three request counters; the H5 replacement road; and the port the panels use.

#include "AdPlacementHarness.h"

#include "ads/ports/AdFacadePort.h"
#include "ads/ports/AdMediationPort.h"
#include "ads/ports/fakes/FakeH5Replace.h"

#include <functional>
#include <ostream>

using adtest::AdPlacementHarness;
using game::AdManager;
using game::ADUtil;

namespace {

// The three ways a rewarded video is asked for, and the two for an interstitial.
enum class Entry { Video, AdVideo, UtilVideo, Ins, AdIns, UtilIns };

const char* Name(Entry e) {
    switch (e) {
    case Entry::Video: return "AdManager::ShowVideo";
    case Entry::AdVideo: return "AdManager::ShowAdVideo";
    case Entry::UtilVideo: return "ADUtil::ShowVideo";
    case Entry::Ins: return "AdManager::ShowInterstitial";
    case Entry::AdIns: return "AdManager::ShowAdInterstitial";
    case Entry::UtilIns: return "ADUtil::ShowInterstitial";
    }
    return "";
}

// Calls `entry`; each answer appends "reward", "fail" or "hide" to `answers`.
void Call(Entry entry, const std::string& placement, std::vector<std::string>& answers) {
    auto reward = [&answers] { answers.push_back("reward"); };
    auto fail = [&answers] { answers.push_back("fail"); };
    auto hide = [&answers] { answers.push_back("hide"); };
    switch (entry) {
    case Entry::Video: AdManager::ShowVideo(placement, reward, fail); return;
    case Entry::AdVideo: AdManager::ShowAdVideo(placement, reward, fail); return;
    case Entry::UtilVideo: ADUtil::ShowVideo(placement, reward, fail); return;
    case Entry::Ins: AdManager::ShowInterstitial(placement, hide); return;
    case Entry::AdIns: AdManager::ShowAdInterstitial(placement, hide); return;
    case Entry::UtilIns: ADUtil::ShowInterstitial(placement, hide); return;
    }
}

struct Scenario {
    const char* name;
    std::function<void(plat::AdNetworkSimSettings&)> tune;
    bool video;
    const char* answer; // what every entry of the format answers, once
    bool counted;       // the ad counts for the withdrawal tasks
    bool toast;         // "No Ad Available. Please check back later."
};

// Google Test names each case by its parameter; printed as raw bytes, that would be the struct's padding and
// pointers, a different name at every build.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

const Scenario kScenarios[] = {
    {"a rewarded video watched to its end", [](auto&) {}, true, "reward", true, false},
    {"a rewarded video closed before its reward", [](auto& s) { s.noRewardRate = 1; }, true, "fail", false, true},
    {"a rewarded video that never loads", [](auto& s) { s.fillRate = 0; }, true, "fail", false, true},
    {"a rewarded video whose show fails (and its interstitial stand-in too)", [](auto& s) { s.showFailRate = 1; },
     true, "fail", false, true},
    {"an interstitial shown to its close", [](auto&) {}, false, "hide", true, false},
    {"an interstitial that never loads", [](auto& s) { s.fillRate = 0; }, false, "hide", false, false},
    {"an interstitial whose show fails", [](auto& s) { s.showFailRate = 1; }, false, "hide", false, false},
};

class AdManagerScenario : public AdPlacementHarness, public ::testing::WithParamInterface<Scenario> {};

} // namespace

TEST_P(AdManagerScenario, EachEntryAnswersOnceAndCountsOnlyACompletedAd) {
    const Scenario& s = GetParam();
    plat::AdNetworkSimSettings max = Max();
    s.tune(max);
    const bool fills = max.fillRate > 0;
    StartMax(max, fills);
    const std::vector<Entry> entries = s.video ? std::vector<Entry>{Entry::Video, Entry::AdVideo, Entry::UtilVideo}
                                               : std::vector<Entry>{Entry::Ins, Entry::AdIns, Entry::UtilIns};
    for (const Entry entry : entries) {
        SCOPED_TRACE(Name(entry));
        std::vector<std::string> answers;
        const int countedBefore = withdrawEvents;
        const size_t toastsBefore = toast->shown.size();
        Call(entry, s.video ? "video_ad_popad" : "ins_ad_popad", answers);
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 30));
        RunFor(5); // late or repeated answers would come meanwhile
        EXPECT_EQ(answers, std::vector<std::string>{s.answer});
        EXPECT_EQ(withdrawEvents - countedBefore, s.counted ? 1 : 0);
        EXPECT_EQ(toast->shown.size() - toastsBefore, s.toast ? 1u : 0u);
        if (s.toast) {
            EXPECT_EQ(toast->shown.back(), "No Ad Available. Please check back later.");
        }
        if (fills) {
            ASSERT_TRUE(RunUntil([] { return ADUtil::IsAvailable() && ADUtil::InterstitialIsAvailable(); }, 10));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SimulatedMax, AdManagerScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Before the ad layer has started there is no unit: a video fails with the toast, an interstitial still hides,
// both at once; the panels' port answers the same way, once each.
TEST_F(AdPlacementHarness, WithoutAnyUnitEveryCallStillAnswersOnce) {
    for (const Entry entry : {Entry::Video, Entry::AdVideo, Entry::UtilVideo, Entry::Ins, Entry::AdIns, Entry::UtilIns}) {
        std::vector<std::string> answers;
        Call(entry, "p", answers);
        const bool video = entry == Entry::Video || entry == Entry::AdVideo || entry == Entry::UtilVideo;
        EXPECT_EQ(answers, std::vector<std::string>{video ? "fail" : "hide"}) << Name(entry);
    }
    EXPECT_EQ(toast->shown.size(), 3u);
    EXPECT_EQ(withdrawEvents, 0);

    game::AdManagerFacade port;
    std::vector<std::string> answers;
    port.ShowVideo("video_ad_buyPropBuyBtn", [&](bool rewarded) { answers.push_back(rewarded ? "true" : "false"); });
    port.ShowInterstitial("ins_ad_passlevel", [&] { answers.push_back("hide"); });
    port.ShowInterstitial("ins_ad_passlevel", nullptr); // an empty action is skipped
    RunFor(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"false", "hide"}));
}

// The port's video answers true only after the reward from the network.
TEST_F(AdPlacementHarness, ThePanelsPortAnswersTrueOnlyForARewardedVideo) {
    StartMax(Max());
    game::AdManagerFacade port;
    std::vector<bool> answers;
    port.ShowVideo("video_ad_buyPropBuyBtn", [&](bool rewarded) { answers.push_back(rewarded); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 30));
    RunFor(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(withdrawEvents, 1);
}

// The counters count requests: the facade's H5-checked shows raise theirs after the request (so a failure
// answered inside the call still sees the old values), the plain shows before it, ADUtil never.
TEST_F(AdPlacementHarness, TheThreeCountersCountRequests) {
    struct Counts {
        int ad, video, ins;
        bool operator==(const Counts&) const = default;
    };
    struct Case {
        Entry entry;
        Counts seen;  // inside the answer, which comes at once without units
        Counts after;
    };
    const Case cases[] = {
        {Entry::Video, {1, 1, 1}, {2, 2, 1}},     {Entry::AdVideo, {2, 2, 1}, {2, 2, 1}},
        {Entry::UtilVideo, {1, 1, 1}, {1, 1, 1}}, {Entry::Ins, {1, 1, 1}, {2, 1, 2}},
        {Entry::AdIns, {2, 1, 2}, {2, 1, 2}},     {Entry::UtilIns, {1, 1, 1}, {1, 1, 1}},
    };
    auto now = [] {
        const AdManager& m = AdManager::instance();
        return Counts{m.showAdCount, m.showVideoCount, m.showInsCount};
    };
    for (const auto& c : cases) {
        AdManager::Init();
        Counts seen{-1, -1, -1};
        switch (c.entry) {
        case Entry::Video: AdManager::ShowVideo("p", nullptr, [&] { seen = now(); }); break;
        case Entry::AdVideo: AdManager::ShowAdVideo("p", nullptr, [&] { seen = now(); }); break;
        case Entry::UtilVideo: ADUtil::ShowVideo("p", nullptr, [&] { seen = now(); }); break;
        case Entry::Ins: AdManager::ShowInterstitial("p", [&] { seen = now(); }); break;
        case Entry::AdIns: AdManager::ShowAdInterstitial("p", [&] { seen = now(); }); break;
        case Entry::UtilIns: ADUtil::ShowInterstitial("p", [&] { seen = now(); }); break;
        }
        EXPECT_TRUE(seen == c.seen) << Name(c.entry);
        EXPECT_TRUE(now() == c.after) << Name(c.entry);
    }
    // Before Init the counters are 0, and the first request counts from there.
    AdManager::Reset();
    EXPECT_EQ(AdManager::instance().showAdCount, 0);
    AdManager::ShowVideo("p", nullptr, nullptr);
    EXPECT_EQ(AdManager::instance().showAdCount, 1);
    EXPECT_EQ(AdManager::instance().showVideoCount, 1);
}

// A page that stands in for the ad answers the caller's actions itself: the ad is neither shown nor counted and no
// toast opens; whatever the page reports, the caller hears one answer. The plain shows and ADUtil never ask.
TEST_F(AdPlacementHarness, AnH5PageInPlaceOfTheAdAnswersOnceAndIsNotCounted) {
    auto h5 = std::make_shared<game::FakeH5Replace>();
    h5->replace = true;
    game::H5Replace::Install(h5);
    struct Case {
        Entry entry;
        const char* page; // what the page reports, in order: r = reward, f = fail
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {Entry::Video, "r", {"reward"}},  {Entry::Video, "f", {"fail"}},   {Entry::Video, "rrf", {"reward"}},
        {Entry::Ins, "r", {"hide"}},      {Entry::Ins, "f", {"hide"}},     {Entry::Ins, "rf", {"hide"}},
    };
    for (const auto& c : cases) {
        h5->calls.clear();
        std::vector<std::string> answers;
        Call(c.entry, c.entry == Entry::Video ? "video_ad_adViewClaimBtn" : "ins_ad_passlevel", answers);
        ASSERT_EQ(h5->calls.size(), 1u);
        EXPECT_EQ(h5->calls[0].kind, c.entry == Entry::Video ? game::H5ReplaceKind::Video : game::H5ReplaceKind::Ins);
        EXPECT_TRUE(answers.empty()) << "nothing answers before the page ends";
        for (const char* p = c.page; *p != '\0'; ++p) {
            if (*p == 'r' && h5->calls[0].didReward) h5->calls[0].didReward();
            if (*p == 'f' && h5->calls[0].didFail) h5->calls[0].didFail();
        }
        EXPECT_EQ(answers, c.answers) << Name(c.entry) << " " << c.page;
    }
    EXPECT_EQ(withdrawEvents, 0);
    EXPECT_TRUE(toast->shown.empty());

    h5->calls.clear();
    std::vector<std::string> answers;
    for (const Entry entry : {Entry::AdVideo, Entry::UtilVideo, Entry::AdIns, Entry::UtilIns}) Call(entry, "p", answers);
    EXPECT_TRUE(h5->calls.empty());
    EXPECT_EQ(answers, (std::vector<std::string>{"fail", "fail", "hide", "hide"}));
}

// The installed ports read the facade's and the mediation's own state: the H5 pages' counters and plain shows,
// and the web adapter view's day count (which a page raises too) and rewarded network.
TEST_F(AdPlacementHarness, TheInstalledPortsReadTheFacadeAndTheMediation) {
    game::InstallAdPlacementPorts();
    ASSERT_NE(game::AdFacade::Get(), nullptr);
    ASSERT_NE(game::AdMediation::Get(), nullptr);
    ASSERT_NE(game::AdManagerSlot::Get(), nullptr);
    ASSERT_NE(game::AdScreens::Get(), nullptr);
    std::vector<std::string> answers;
    game::AdFacade::Get()->ShowAdInterstitial("ins_ad_h5MaxReplace", [&] { answers.push_back("hide"); });
    game::AdFacade::Get()->ShowAdVideo("video_ad_h5MaxReplace", nullptr, [&] { answers.push_back("fail"); });
    EXPECT_EQ(answers, (std::vector<std::string>{"hide", "fail"}));
    EXPECT_EQ(game::AdFacade::Get()->showAdCount(), 3);
    EXPECT_EQ(game::AdFacade::Get()->showInsCount(), 2);

    auto* mediation = game::AdMediation::Get();
    EXPECT_FALSE(mediation->CurrentRewardedNetwork().has_value()); // no unit yet
    const int before = mediation->DailyShowCount();
    mediation->AddDailyShowCount();
    EXPECT_EQ(mediation->DailyShowCount(), before + 1);
    EXPECT_EQ(Tarnwick::Ad::DailyShowCount(), before + 1);
    StartMax(Max());
    EXPECT_TRUE(mediation->CurrentRewardedNetwork().has_value());
}
