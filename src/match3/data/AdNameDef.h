#pragma once
// AdNameDef: the placement names under which the game asks for ads. Each is passed as the scene of its show, takes
// part in the ad throttling rules and appears in the ad funnel events; each value is its own name.

namespace game {

#define TAPBLAST_AD_NAME(name) static constexpr const char* name = #name;

struct AdNameDef {
    TAPBLAST_AD_NAME(ins_ad_passlevel)                    // after a won level
    TAPBLAST_AD_NAME(ins_ad_gameEnterPlayBtn)             // level-start popup (also the bonus level's): play
    TAPBLAST_AD_NAME(ins_ad_gameEnterCloseBtn)            // level-start popup: close
    TAPBLAST_AD_NAME(ins_ad_gameRetryPlayBtn)             // retry popup: play
    TAPBLAST_AD_NAME(video_ad_gameEnterBoosterPlayBtn)    // level-start popup: play with boosters
    TAPBLAST_AD_NAME(video_ad_gameRetryBoosterPlayBtn)    // retry popup: play with boosters
    TAPBLAST_AD_NAME(ins_ad_gameRetryCloseBtn)            // retry popup: close
    TAPBLAST_AD_NAME(ins_ad_gameLoseCloseBtn)             // loss popup: close
    TAPBLAST_AD_NAME(video_ad_gameLosePlayBtn)            // loss popup: continue, rewarded
    TAPBLAST_AD_NAME(ins_ad_gameLosePlayBtn)              // loss popup: continue, interstitial
    TAPBLAST_AD_NAME(ins_ad_buyPropCloseBtn)              // prop popup: close
    TAPBLAST_AD_NAME(video_ad_buyPropBuyBtn)              // prop popup: claim
    TAPBLAST_AD_NAME(ins_ad_spinWheelSettlementCloseBtn)  // spin-wheel settlement: close
    TAPBLAST_AD_NAME(ins_ad_starSettlementCloseBtn)       // star settlement: close
    TAPBLAST_AD_NAME(video_ad_adViewClaimBtn)             // main view's ad reward panel: claim
    TAPBLAST_AD_NAME(video_ad_spinWheelSettlementSpinBtn) // spin-wheel settlement: spin
    TAPBLAST_AD_NAME(video_ad_starSettlementClaimBtn)     // star settlement: claim
    TAPBLAST_AD_NAME(video_ad_nextlogin)                  // login ad of type 0, rewarded
    TAPBLAST_AD_NAME(ins_ad_nextlogin)                    // login ad of type 0, interstitial
    TAPBLAST_AD_NAME(video_ad_nextdaylogin)               // login ad of type 1, rewarded
    TAPBLAST_AD_NAME(ins_ad_nextdaylogin)                 // login ad of type 1, interstitial
    TAPBLAST_AD_NAME(video_ad_popad)                      // floating ad icon, rewarded
    TAPBLAST_AD_NAME(ins_ad_popad)                        // floating ad icon, interstitial
    TAPBLAST_AD_NAME(video_ad_h5MaxReplace)               // legacy H5 pages, rewarded
    TAPBLAST_AD_NAME(ins_ad_h5MaxReplace)                 // legacy H5 pages, interstitial
};

#undef TAPBLAST_AD_NAME

} // namespace game
