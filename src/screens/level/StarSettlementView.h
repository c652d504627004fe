#pragma once
// StarSettlementView: the popup a collected star opens during a level. It pays a reward the value service's
// module "star" draws, multiplied by the level's star multiple on the claim; from the configured multiple on the
// claim costs a rewarded video and a close button (the plain reward, after a paced interstitial) shows after 3
// seconds. While it shows, the level holds back its own end-of-level popups; when it hides it releases the first
// one held back. The claim and the close each act once, and once one has started to settle neither acts again;
// an ad's answer after the popup has gone settles nothing. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Level.h"
#include "rewards/Records.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"

#include <optional>
#include <string>

namespace game {

class StarSettlementView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "StarSettlement";
    static constexpr int kResId = 30;
    static constexpr const char* kModule = "star";
    static constexpr const char* kButtonCloseTag = "buttonCloseHide";
    static constexpr float kCloseDelay = 3.0f;

    static StarSettlementView* CreateView();
    // "x2" for a multiple within 0.1 above a whole number, else one decimal ("x2.5").
    static std::string MultipleText(float multiple);

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void OnBtnClaimClick();
    void OnBtnCloseClick();
    void AnimTriggerEvent(const std::string& evt);

    Oriel::CountryExchange countryExchange;
    bool isReward = false;
    std::optional<Level> level;
    bool isClaimBtnNeedAd = false;
    double reward = 0.0;
    bool isDouble = false;
    bool isOnClose = false;
    plat::Ref<plat::Animator> animator;

private:
    float Multiple() const { return level ? level->starMultipleValue : 1.0f; }
    // Settles the module (with the multiple on the claim) and closes through the animation.
    void Settle(bool claim);
    plat::Routine RollMultiplied();
    bool Live(unsigned showing) const { return m_shown && showing == m_showing; }

    PrefabBinder* m_binder = nullptr;
    bool m_settling = false;
    bool m_shown = false;
    unsigned m_showing = 0;
};

} // namespace game
