#pragma once
// The fixed texts of the device layer: stored keys, the attribution record's channel texts, the conversion-data
// keys of the attribution SDK, the BI event names of attribution, and the scene object names the native sides
// and the attribution SDK answer to. Several files use them, so they live here once.

#include <string_view>

namespace Tarnwick::DeviceText {

// ---- Stored keys ----
inline constexpr std::string_view kUniqueIdKey = "tw_unique_id";                   // JSON of UniqueIDData
inline constexpr std::string_view kConversionRecordKey = "tw_conversion_data";     // JSON of ConversionData
inline constexpr std::string_view kConversionChannelKey = "tw_conversion_channel"; // its channel alone
inline constexpr std::string_view kIosBidKey = "iosbid";

// ---- Attribution record ----
// A fresh install's record carries the default channel, which counts as unknown, so the first answer of the
// attribution SDK is stored.
inline constexpr std::string_view kDefaultChannel = "unknown";
inline constexpr std::string_view kUnknownChannel = "unknown";

// ---- Conversion data of the attribution SDK (members of its top-level object) ----
inline constexpr std::string_view kPrimaryChannelKey = "media_source";
inline constexpr std::string_view kStatusKey = "af_status";
inline constexpr std::string_view kStatusOrganic = "Organic";
inline constexpr std::string_view kFirstFallbackChannel = "Organic";
inline constexpr std::string_view kSecondFallbackChannel = "Non-organic";
inline constexpr std::string_view kAgencyKey = "af_prt";
inline constexpr std::string_view kDefaultAgency = "none";
inline constexpr std::string_view kSiteKey = "af_siteid";
inline constexpr std::string_view kInviteChannel = "af_app_invites";
inline constexpr std::string_view kInviteCodeKey = "invite_code";
inline constexpr std::string_view kSecondaryChannelKey = "pid";
// Query parameter of invite links.
inline constexpr std::string_view kInviteCodeParameter = "invite_code";

// ---- BI events of attribution ----
inline constexpr std::string_view kEventConversionData = "af_conversion_data";
inline constexpr std::string_view kEventChannel = "af_channel";
inline constexpr std::string_view kInfoChannel = "channel";
inline constexpr std::string_view kEventConversionFail = "af_conversion_fail";
inline constexpr std::string_view kInfoError = "error";

// ---- Scene objects ----
inline constexpr std::string_view kAttributionObject = "AppsFlyerTrackerCallbacks";
inline constexpr std::string_view kIosProviderObject = "IOSPhoneInfo";
inline constexpr std::string_view kLogTag = "AppsFlyer";

// ---- The application as the desktop provider reports it ----
inline constexpr std::string_view kPackageName = "com.tapblast.game";
inline constexpr std::string_view kVersionName = "0.1.0";
// Desktop unique id: kDesktopIdPrefix + 16 random characters; kDesktopMarker must occur in it and the prefix
// holds the one ':' the split expects.
inline constexpr std::string_view kDesktopIdPrefix = "desktop:";
inline constexpr std::string_view kDesktopMarker = "desktop";

} // namespace Tarnwick::DeviceText
