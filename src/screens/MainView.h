#pragma once
// MainView: the home screen between levels: the play button with the next level's number, the balance, the
// withdrawal status cards, the Facebook connect button with its reward, the ad reward button, the H5 entrances,
// the settings button and the cash-out ticker. Each showing decides which one-off popups open on top of it (the
// Facebook offer, rate-us, booster unlock, tutorial, prop unlock, withdrawal guide); its first showing ends the
// boot. Main thread only.

#include "framework/BasePanel.h"
#include "framework/EventDispatcher.h"
#include "platform/engine/Ref.h"
#include "rewards/Records.h"

#include <string>

namespace game {

class ShowCurrencyItem;

class MainView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "MainView";
    static constexpr int kResId = 1;
    // Stored settings of the one-off popups.
    static constexpr const char* kFBShowCountKey = "FBShowCount";
    static constexpr const char* kLifeTimeLimitKey = "lifeTimeLimit";
    static constexpr const char* kLastPraiseLevelKey = "lastShowPraiseGuidanceLevel";
    static constexpr const char* kUnLockBoosterKey = "UnLockBooster";
    static constexpr const char* kAdRewardModule = "mainViewAdReward";

    static MainView* CreateView();
    void CloseView();

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void RegisterEvent() override;
    void UnregisterEvent() override;

    // Buttons.
    void OnPlayBtn();
    void OnSettingBtn();
    void OnCurrencyBtn();
    void OnAdRewardBtn();
    // Checks of each showing.
    void RefreshFBUI();
    void CheckFbLogin();
    void CheckAdRewardBtn();
    void CheckPraiseGuidance();
    void CheckUnLockBooster();
    // Bus handlers.
    void OnEnterGame(const EventObjects& objs);
    void RefreshBalance(const EventObjects& objs);
    void OnFBLogin(const EventObjects& objs);
    void OnAdRewardValue(const EventObjects& objs) { (void)objs; CheckAdRewardBtn(); }

    bool isReward = false;
    double adBtnReward = 0.0;
    Oriel::CountryExchange countryExchange;

private:
    // The balance widget reads the balance again.
    void DrawBalance();
    plat::Ref<ShowCurrencyItem> m_currency;
};

} // namespace game
