#pragma once
// EventNameDef: the names of the bus's events and the five process-wide flags that coordinate the end of a
// level with the star settlement. A holder of constants; never an object.

#include <string>
#include <string_view>

namespace game {

struct EventNameDef {
    EventNameDef() = delete;

    // ---- Event names (payload in brackets; "none" is an empty array) ----
    static constexpr const char* MAX_INTERSTITIAL_AD_LOAD_SUCCESS =
        "MAX_INTERSTITIAL_AD_LOAD_SUCCESS";                                               // ["Interstitial"]
    static constexpr const char* MAX_VIDEO_AD_LOAD_SUCCESS = "MAX_VIDEO_AD_LOAD_SUCCESS"; // ["RewardVideo"]
    static constexpr const char* LANGUAGE_TYPE_CHANGED = "LANGUAGE_TYPE_CHANGED";
    static constexpr const char* ENTER_GAME = "ENTER_GAME"; // none
    static constexpr const char* START_GAME = "START_GAME";
    static constexpr const char* WIN_GAME = "WIN_GAME";
    static constexpr const char* QUIT_GAME = "QUIT_GAME";                   // none
    static constexpr const char* RESTART_GAME = "RESTART_GAME";             // none
    static constexpr const char* ADD_LIMIT_GAME = "ADD_LIMIT_GAME";         // [int extra moves]
    static constexpr const char* ENTER_LEVEL_FINISH = "ENTER_LEVEL_FINISH"; // none
    static constexpr const char* GAME_VIEW_SHOW_CLICK_MASK = "GAME_VIEW_SHOW_CLICK_MASK";
    static constexpr const char* GAME_VIEW_SHOW_MENU = "GAME_VIEW_SHOW_MENU";     // [bool]
    static constexpr const char* GAME_VIEW_POPUP_VIEW = "GAME_VIEW_POPUP_VIEW";   // [bool: true on show]
    static constexpr const char* GUIDER_WITHDRAW_BACK = "GUIDER_WITHDRAW_BACK";   // none
    static constexpr const char* REFRESH_BALANCE = "REFRESH_BALANCE";             // none
    static constexpr const char* REFRESH_WITHDRAWITEMS = "REFRESH_WITHDRAWITEMS"; // none
    // Used only as the prefix of the per-prop names; see RefreshPropNum.
    static constexpr const char* REFRESH_PROP_STATE = "REFRESH_PROPNUM";
    static constexpr const char* REFRESH_WITHDRAWSTATUS = "REFRESH_WITHDRAWSTATUS";                       // none
    static constexpr const char* REFRESH_CashTodayWithdrawItemTYPE = "REFRESH_CashTodayWithdrawItemTYPE"; // none
    static constexpr const char* REFRESH_MainviewAdRewardBtnValue = "REFRESH_MainviewAdRewardBtnValue";   // none
    static constexpr const char* FLYGOALTOSPINWHEEL = "FLYGOALTOSPINWHEEL";                               // none
    static constexpr const char* SPINSETTLEMENT = "SPINSETTLEMENT";                                       // none
    static constexpr const char* AWARDBOOSTERS = "AWARDBOOSTERS";                                         // none
    static constexpr const char* LOSEVIEW = "LOSEVIEW";                                                   // none
    static constexpr const char* WEB_VIEW_PAGE_FINISHED = "WEB_VIEW_PAGE_FINISHED"; // [int status, url, ad type]
    static constexpr const char* WEB_VIEW_PAGE_ERROR_RECEIVED = "WEB_VIEW_PAGE_ERROR_RECEIVED"; // [int code, message]
    static constexpr const char* PASS_LEVEL = "PASS_LEVEL";                                     // none
    static constexpr const char* FB_LOGIN_SUCCESS = "FB_LOGIN_SUCCESS";                         // none
    static constexpr const char* WaterfallWebViewShow = "WaterfallWebViewShow";                 // none
    static constexpr const char* UpdatePopSprite = "UpdatePopSprite";                           // none

    // The event of one prop's count: "REFRESH_PROPNUM" followed by the prop type's name ("Shovel", "Rake", ...).
    static std::string RefreshPropNum(std::string_view propTypeName);
};

} // namespace game
