/*
 * Compile-time strings, grouped into event names, ad analytics names, scene names, display texts
 * and module names. As inline constexpr pointers they can be included from many source files and
 * still have one definition each.
 */
#pragma once
// Texts the H5 pages share: event names, analytics names, ad scenes and localisation terms.

#include "framework/util/GameTrackNameDef.h"

namespace game {

inline constexpr const char* kEvtWaterfallWebViewShow = "WaterfallWebViewShow";
inline constexpr const char* kEvtUpdatePopSprite = "UpdatePopSprite";
inline constexpr const char* kEvtRefreshBalance = "REFRESH_BALANCE";
inline constexpr const char* kEvtRefreshWithdrawStatus = "REFRESH_WITHDRAWSTATUS";
inline constexpr const char* kEvtPassLevel = "PASS_LEVEL";

inline constexpr const char* kEvtH5AdCall = "h5ad_call";
// Takes its text from GameTrackNameDef instead of repeating the literal, so the two names cannot
// drift apart.
inline constexpr const char* kEvtH5AdOpen = GameTrackNameDef::web_load_success; // "h5ad_open"
inline constexpr const char* kEvtH5AdView = "h5ad_view";
inline constexpr const char* kEvtH5AdFailed = "h5ad_failed";
inline constexpr const char* kEvtH5AdCallPre = "h5ad_callpre";

inline constexpr const char* kSceneEnter = "enter";
inline constexpr const char* kSceneEnterH5Game = "enterH5Game";
inline constexpr const char* kScenePop = "Pop";

// {0} and {1} are slots for numbers: filled with 5 and 30, the text reads "Get rewards by browsing
// 5/30s".
inline constexpr const char* kTermBrowseCountdown = "Get rewards by browsing {0}/{1}s";
inline constexpr const char* kTermTapToClose = "Tap to closed";
inline constexpr const char* kTermOpen = "Open";
inline constexpr const char* kTermSkinCountdown = "Skin {0}/{1}s";

inline constexpr const char* kModuleWaterfall = "H5adNewControl";
inline constexpr const char* kModuleLegacy = "H5adControl";
inline constexpr const char* kModuleAdapter = "h5";

} // namespace game
