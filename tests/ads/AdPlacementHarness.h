#pragma once
// The ad placements' world: the ad tests' engine and simulated networks, plus a recording toast, the daily-cash
// model switched on (so each counted ad raises "REFRESH_WITHDRAWSTATUS"), counters of the balance events, and
// the facade's counters started as the game loader starts them.

#include "AdHarness.h"

#include "ads/ADUtil.h"
#include "ads/AdManager.h"
#include "ads/AdPlacementPorts.h"
#include "ads/ports/H5ReplacePort.h"
#include "cash/WithdrawMgr.h"
#include "framework/EventNameDef.h"
#include "framework/TimeUtil.h"
#include "framework/ports/fakes/FakeToast.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"


namespace adtest {

class AdPlacementHarness : public AdHarness {
protected:
    void SetUp() override {
        AdHarness::SetUp();
        toast = std::make_shared<game::FakeToast>();
        game::Toast::Install(toast);
        game::GameContext::MakeCurrent(&context);
        context.data.withdrawConfig.newWithdrawSwitch = 1;
        game::WithdrawMgr::Reset();
        game::TimeUtil::SetServerTime(1773144000.0);
        auto& bus = game::EventDispatcher::instance();
        bus.Register(game::EventNameDef::REFRESH_WITHDRAWSTATUS, this, &AdPlacementHarness::CountWithdraw);
        bus.Register(game::EventNameDef::REFRESH_BALANCE, this, &AdPlacementHarness::CountBalance);
        bus.Register(game::EventNameDef::REFRESH_MainviewAdRewardBtnValue, this, &AdPlacementHarness::CountNextAmount);
        game::AdManager::Reset();
        game::AdManager::Init();
    }
    void TearDown() override {
        game::ResetAdPlacementPorts();
        game::H5Replace::Reset();
        game::Toast::Reset();
        game::WithdrawMgr::Reset();
        game::GameContext::MakeCurrent(nullptr);
        game::TimeUtil::Reset();
        AdHarness::TearDown();
    }
    // Starts the ads over MAX alone with `max` and waits until both default units hold an ad (or `seconds`).
    void StartMax(const plat::AdNetworkSimSettings& max, bool waitForFill = true) {
        plat::MaxSdk::Shared().network().Configure(max);
        Tarnwick::Ad::Init();
        ASSERT_NE(Tarnwick::Ad::instance(), nullptr);
        if (waitForFill) {
            ASSERT_TRUE(RunUntil([] { return game::ADUtil::IsAvailable() && game::ADUtil::InterstitialIsAvailable(); },
                                 10));
        } else {
            RunFor(1);
        }
    }
    static plat::AdNetworkSimSettings Max() { return Certain(plat::AdSimSettings::Defaults().max); }
    void CountWithdraw(const game::EventObjects&) { ++withdrawEvents; }
    void CountBalance(const game::EventObjects&) { ++balanceEvents; }
    void CountNextAmount(const game::EventObjects&) { ++nextAmountEvents; }

    std::shared_ptr<game::FakeToast> toast;
    // This test's game data and flags, current while it runs.
    game::GameContext context;
    int withdrawEvents = 0; // each counted ad raises one (and each cash booking of a placement one more)
    int balanceEvents = 0;
    int nextAmountEvents = 0;
};

} // namespace adtest
