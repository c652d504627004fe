/*
 * Decides what follows when a level is won or lost. OnWon and OnLost record the outcome and answer
 * whether the caller may go on or must wait, leaving a flag in the shared game context for the
 * step that is pending. OpenWinPopup and OpenLosePopup then show the result, the win one possibly
 * after an interstitial. OnWon belongs before OpenWinPopup, which reads the level number that a
 * win can advance.
 */
#include "match3/play/LevelEnd.h"

#include "framework/EventNameDef.h"
#include "framework/LevelFlowFlags.h"
#include "match3/data/AdNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"

#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <memory>
#include <string>

namespace game {

namespace {
constexpr const char* kPassLevelPlacement = AdNameDef::ins_ad_passlevel;

int LastSelectedLevel() {
    if (auto* manager = VelmothManager::instance.Get()) return manager->lastSelectedLevel;
    return GameData::StoredNextLevel();
}
} // namespace

// Only the level's id is copied, but the context is kept by pointer, so it must outlive this
// object.
LevelEnd::LevelEnd(const Level& level, bool isReward, LevelEndPorts ports, GameContext& game)
    : m_levelId(level.id), m_isReward(isReward), m_ports(ports), m_game(&game) {}

// Only a win of the current level moves the counter. With 12 stored, winning 12 stores 13 and
// returns true; winning 5 again leaves the stored values alone and returns false.
bool LevelEnd::AdvanceLevelCounter(int levelId, plat::Prefs& prefs) {
    int cur = prefs.GetInt(kNextLevelKey, 1);
    // A stored 0 counts as level 1, like a missing key.
    if (cur == 0) cur = 1;
    auto* manager = VelmothManager::instance.Get();
    if (levelId != cur) {
        if (manager) manager->unlockedNextLevel = false;
        return false;
    }
    // A counter that cannot be stored is logged by the store; the level still counts as won this session.
    prefs.SetInt(kNextLevelKey, cur + 1);
    prefs.SetInt(kRandomLevelKey, -1);
    if (manager) {
        manager->unlockedNextLevel = true;
        manager->lastSelectedLevel += 1;
    }
    return true;
}

EndStep LevelEnd::OnWon(bool awardPhase) {
    m_outcome = 1;
    AdvanceLevelCounter(m_levelId, plat::Prefs::Current());
    // The hooks run for a replayed level too, and before the popup is known to be deferred.
    if (auto* hooks = m_ports.withdraw) {
        hooks->CheckWithdrawItemStatus();
        hooks->SetAllPassLevelSubPeople();
        hooks->AddLevel();
        hooks->PassLevelCheckCashTodayStatus();
    }
    // While the star settlement is on screen the next step is put off, and the flag set here
    // records which one is waiting.
    if (m_game->flags.isStarSettlementShowing) {
        if (awardPhase)
            m_game->flags.isWaitForAwardBoosters = true;
        else
            m_game->flags.isWaitForSpinSettlementView = true;
        return EndStep::Deferred;
    }
    return EndStep::Proceed;
}

EndStep LevelEnd::OnLost() {
    m_outcome = 2;
    if (m_game->flags.isStarSettlementShowing) {
        m_game->flags.isWaitForLoseView = true;
        return EndStep::Deferred;
    }
    return EndStep::Proceed;
}

void LevelEnd::OpenWinPopup(const std::vector<CollectBlockGoal>& goals, int stars) {
    m_stars = stars;
    // Keeps the time of the first opening; a later call does not move it.
    if (m_winPopupAt < 0.0) m_winPopupAt = plat::Time::time();
    // Captures copies and not this, since the ad port may run it after this method has returned.
    // LastSelectedLevel is read when it runs, not when it is built.
    auto show = [spin = m_ports.spinWheel, goals, stars] {
        if (spin) spin->CreateView(goals, stars, LastSelectedLevel());
    };
    const bool adDue = m_game->data.adConfiguration.levelEndAd.CheckPassLevelAd(LastSelectedLevel(), m_isReward,
                                                                                plat::Prefs::Current());
    // The level's own facade, else the one installed now (never a pointer kept from an earlier install).
    AdManagerPort* ads = m_ports.ads ? m_ports.ads : AdManagerSlot::Get();
    if (adDue && ads) {
        // The settlement waits for the interstitial to close; the port answers even when none can show.
        ads->ShowInterstitial(kPassLevelPlacement, show);
    } else {
        show();
    }
}

void LevelEnd::OpenLosePopup(const std::vector<CollectBlockGoal>& goals, float reward) {
    if (m_ports.loseView) m_ports.loseView->CreateView(goals, reward);
}

} // namespace game
