// Soak: 5,000 placement calls on a noisy simulated MAX network (fills, failures, skipped and late rewards,
// clicks), with random timing: interstitials and rewarded videos through the panels' port, and taps on floating
// icons (twice in a row at times) that are destroyed at random moments, also while their ad plays. No call
// answers twice or never, no icon is paid twice or paid unless it was tapped, and no icon is left locked.

#include "PlacementScreensHarness.h"

#include <cmath>
#include <iostream>
#include <map>
#include <set>

using adtest::PlacementScreens;
using game::PopAdIcon;

namespace {

plat::AdNetworkSimSettings Noisy(const plat::AdNetworkSimSettings& s) {
    return adtest::Behaving(
        s, {0.8, {0.0005, 0.03}, {50, 2000}, {20, 300}, {300, 2500}, {10, 500}, 0.2, 0.1, 0.05, 0.1, 2, 120, 50});
}

class PlacementSoak : public PlacementScreens {
public:
    // Each credit is one balance event; the balance's step at that moment is the credited amount.
    void CountBalance(const game::EventObjects&) {
        const long long cents = std::llround((Cash() - lastCash) * 100.0);
        lastCash = Cash();
        ++credits[cents];
    }
    double lastCash = 0;
    std::map<long long, int> credits; // amount in cents -> times credited
};

} // namespace

TEST_F(PlacementSoak, FiveThousandPlacementCallsAnswerOnceAndPayEachTappedIconAtMostOnce) {
    auto& pop = context.data.starSettlementConfig.popConfig;
    pop.time = "1,3";
    pop.count = "3,7";
    StartMax(Noisy(Max()), false);
    lastCash = Cash();
    game::EventDispatcher::instance().Register(game::EventNameDef::REFRESH_BALANCE, static_cast<PlacementSoak*>(this),
                                               &PlacementSoak::CountBalance);
    PopAdIcon::Init();

    game::AdManagerFacade port;
    auto& chance = plat::Random::Shared().Stream("placementSoak");
    constexpr int kCalls = 5000;
    std::vector<int> answers(kCalls, 0);
    std::vector<bool> isCall(kCalls, false);
    std::set<long long> tappedCents; // every icon gets its own amount, in whole cents
    long long nextCents = 1;
    std::map<std::string, int> counts;
    for (int i = 0; i < kCalls; ++i) {
        const int what = chance.Range(0, 10);
        if (what < 3) {
            isCall[i] = true;
            ++counts["interstitial calls"];
            port.ShowInterstitial("ins_ad_passlevel", [&answers, i] { ++answers[i]; });
        } else if (what < 5) {
            isCall[i] = true;
            ++counts["video calls"];
            port.ShowVideo("video_ad_buyPropBuyBtn", [&answers, &counts, i](bool rewarded) {
                ++answers[i];
                ++counts[rewarded ? "videos rewarded" : "videos not rewarded"];
            });
        } else {
            auto icons = Icons();
            if (icons.empty()) {
                ++counts["taps with no icon on screen"];
            } else {
                PopAdIcon* icon = icons[static_cast<size_t>(chance.Range(0, static_cast<int>(icons.size())))];
                if (!icon->Waiting()) {
                    // A fresh amount per tap of an unlocked icon, so each credit names its tap.
                    icon->rewardCount = static_cast<float>(nextCents) / 100.0f;
                    tappedCents.insert(nextCents++);
                }
                ++counts["icon taps"];
                Tap(icon);
                if (chance.Range(0, 4) == 0) Tap(icon); // a second tap at once
                if (chance.Range(0, 10) == 0) {
                    ++counts["icons destroyed"];
                    plat::Destroy(icon->gameObject());
                }
            }
        }
        RunFor(chance.Range(0, 6) * 0.1);
    }
    RunFor(60); // every ad and flight ends

    int unanswered = 0, twice = 0;
    for (int i = 0; i < kCalls; ++i) {
        if (!isCall[i]) continue;
        if (answers[i] == 0) ++unanswered;
        if (answers[i] > 1) ++twice;
    }
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(twice, 0);
    int paidTwice = 0, paidUntapped = 0, paid = 0;
    for (const auto& [cents, times] : credits) {
        paid += times;
        if (times > 1) ++paidTwice;
        if (!tappedCents.count(cents)) ++paidUntapped;
    }
    EXPECT_EQ(paidTwice, 0);
    EXPECT_EQ(paidUntapped, 0);
    int locked = 0;
    for (auto* icon : Icons())
        if (icon->Waiting()) ++locked;
    EXPECT_EQ(locked, 0);
    EXPECT_GE(PopAdIcon::createIcon, 0);
    // The soak exercised what it claims.
    EXPECT_GT(counts["videos rewarded"], 100);
    EXPECT_GT(counts["videos not rewarded"], 50);
    EXPECT_GT(paid, 100);
    EXPECT_GT(counts["icons destroyed"], 20);
    std::cout << "placement soak: " << kCalls << " steps";
    for (const auto& [name, n] : counts) std::cout << ", " << n << " " << name;
    std::cout << ", " << paid << " icons paid of " << tappedCents.size() << " tapped amounts\n";
}
