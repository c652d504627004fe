#pragma once
// GetPropView: the get-prop panel ("GamePropView", resource 28). It offers props of one type for a rewarded
// video when the player presses a prop button with an empty stock. The close button may cost an interstitial
// (the "getProp" placement record); both buttons close the panel through its animation, whose "close" event
// hides it. Only the first close press counts. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Types.h"
#include "match3/data/AdNameDef.h"

#include <functional>

namespace game {

class GetPropView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "GamePropView";
    static constexpr int kResId = 28;
    static constexpr const char* kClosePlacement = AdNameDef::ins_ad_buyPropCloseBtn;
    static constexpr const char* kVideoPlacement = AdNameDef::video_ad_buyPropBuyBtn;

    struct Args {
        PropType propType = PropType::Shovel;
    };
    void ReceiveArgs(Args args) { propType = args.propType; }

    // Opens the panel for the type (null when its template cannot be made).
    static GetPropView* CreateView(PropType type);
    // The offer itself, shared with front ends that show it their own way: a rewarded video through the ad facade
    // and, on its reward, the configured props added and saved and "REFRESH_PROPNUM" + the type's name raised.
    // Without an ad facade the props are given at once (the stand-in until the ad placements exist). `onDone`
    // gets true when props were given.
    static void OfferVideo(PropType type, std::function<void(bool given)> onDone);

    // The localisation term of the panel's tip for a prop.
    static const char* TipsTerm(PropType type);

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;
    void OnAnimationEvent(const plat::AnimationEvent& event) override;

    void OnCloseClick();
    void OnClaimClick();

    // The prop the panel offers.
    PropType propType = PropType::Shovel;
    bool isCloseView = false;

private:
    void TriggerClose();
    plat::Ref<PrefabBinder> m_binder;
    plat::Ref<plat::Animator> m_anim;
    bool m_claiming = false;
};

} // namespace game
