/*
 * Turns the attribution SDK's answers into a stored record, events and analytics rows, and obtains
 * invite links through a cache in the preferences. A conversion answer is accepted while the
 * record held by PhoneInfoWrapper is unknown, and the success and failure paths both test this.
 * Invite links use a separate static state: GenerateInviteLink sets the callback and the cache
 * key, and onInviteLinkGenerated reads both when the SDK answers, so one request is remembered at
 * a time.
 */
#include "sdk/device/AppsFlyerTrackerCallbacks.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/SDKMiniJson.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/ports/AnalyticsPort.h"
#include "sdk/device/ports/BIReporterPort.h"

namespace Tarnwick {

namespace {

namespace T = DeviceText;

struct InviteState {
    AppsFlyerTrackerCallbacks::InviteLinkCallback callback;
    std::string cacheKey;
};

// The state is static because GenerateInviteLink is static and has no receiver object to keep it
// in.
InviteState& Invite() {
    static InviteState state;
    return state;
}

// Attribution answers are logged by size only: they carry install identifiers.
void DebugLog(const std::string& what, const std::string& text) {
    plat::Log::Info(std::string(T::kLogTag) + ": " + what + " (" + std::to_string(text.size()) + " bytes)");
}

// Reading a value that is not a text as std::string throws, so the members must be checked first,
// as ParseConversion does. An absent key gives an empty string.
std::string Member(const Json& j, std::string_view key) {
    auto it = j.find(std::string(key));
    return it == j.end() ? std::string() : it->get<std::string>();
}

void SendBaseRow() {
    if (auto* reporter = BIReporterSlot::Get()) reporter->SendBaseEvent("");
}

} // namespace

void AppsFlyerTrackerCallbacks::Start() {
    plat::Log::Info(std::string(T::kLogTag) + ": attribution callbacks ready");
}

std::optional<ConversionData> AppsFlyerTrackerCallbacks::ParseConversion(const std::string& conversionJson) {
    // A text that fails the depth test takes the same path as a malformed one: both become a
    // discarded value, which is not an object. The false argument makes the parser return that
    // value instead of throwing.
    const Json j =
        WithinJsonDepth(conversionJson) ? Json::parse(conversionJson, nullptr, false) : Json(Json::value_t::discarded);
    // One number, null or nested object rejects the whole answer: {"a":"x","b":1} gives nullopt.
    // An empty object passes and gives a successful record with an empty channel.
    bool texts = j.is_object();
    if (texts)
        for (const auto& [key, value] : j.items())
            if (!value.is_string()) texts = false;
    if (!texts) {
        plat::Log::Error(std::string(T::kLogTag) + ": the conversion data is not a JSON object of texts");
        return std::nullopt;
    }
    ConversionData data;
    data.conversionData = conversionJson;
    data.success = true;
    if (j.contains(std::string(T::kPrimaryChannelKey))) {
        data.channel = Member(j, T::kPrimaryChannelKey);
        // The key can be present with an empty text. The status then picks the channel: the
        // organic status gives the first fallback, any other the second.
        if (data.channel.empty())
            data.channel = std::string(Member(j, T::kStatusKey) == T::kStatusOrganic ? T::kFirstFallbackChannel
                                                                                     : T::kSecondFallbackChannel);
        const std::string agency = Member(j, T::kAgencyKey);
        data.agency = agency.empty() ? std::string(T::kDefaultAgency) : agency;
        if (const std::string site = Member(j, T::kSiteKey); !site.empty()) data.siteID = site;
        if (data.channel == T::kInviteChannel) data.inviteCode = Member(j, T::kInviteCodeKey);
    } else {
        // Without the primary key the agency, site and invite code are not read from the answer
        // and keep their defaults.
        data.channel = Member(j, T::kSecondaryChannelKey);
    }
    return data;
}

void AppsFlyerTrackerCallbacks::onConversionDataSuccess(const std::string& conversionJson) {
    DebugLog("conversion data", conversionJson);
    if (conversionJson.empty()) return;
    if (auto* analytics = AnalyticsSlot::Get())
        analytics->TrackJson(std::string(T::kEventConversionData), conversionJson);
    auto record = ParseConversion(conversionJson);
    // This test comes after the tracking above, so a repeated answer still reaches analytics but
    // neither replaces a known record nor raises the event again.
    if (!IsUnknown(PhoneInfoWrapper::conversionData())) return;
    if (!record) {
        // A first start waits for this outcome: it gets a failure record (not stored) instead of no answer.
        ConversionData failure;
        failure.success = false;
        failure.errorMsg = "unreadable conversion data";
        Events::OnConversionDataFinish(failure);
        return;
    }
    // Stored before the event is raised, so that handlers run after the record has been handed to
    // the wrapper.
    PhoneInfoWrapper::conversionData(*record);
    // Without an app key the channel event and the base row are left out, while the record and the
    // finish event still go through.
    if (!TWConfig::Instance().appKey.empty()) {
        if (auto* analytics = AnalyticsSlot::Get())
            analytics->TrackPairs(std::string(T::kEventChannel), {{std::string(T::kInfoChannel), record->channel}});
        SendBaseRow();
    }
    Events::OnConversionDataFinish(*record);
}

void AppsFlyerTrackerCallbacks::onConversionDataFail(const std::string& error) {
    DebugLog("conversion data failed", error);
    ConversionData failure;
    failure.success = false;
    failure.errorMsg = error;
    // A failure that arrives after a known record is dropped. One that passes leaves the stored
    // record unknown, so a later success can still be accepted.
    if (!IsUnknown(PhoneInfoWrapper::conversionData())) return;
    Events::OnConversionDataFinish(failure);
    if (TWConfig::Instance().appKey.empty()) return;
    SendBaseRow();
    if (auto* analytics = AnalyticsSlot::Get())
        analytics->TrackPairs(std::string(T::kEventConversionFail), {{std::string(T::kInfoError), error}});
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& attributionJson) {
    DebugLog("app open attribution", attributionJson);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    DebugLog("app open attribution failed", error);
}

void AppsFlyerTrackerCallbacks::onInviteLinkGenerated(const std::string& link) {
    // Copies: the callback may ask for the next link, which replaces both while this one still runs.
    const auto callback = Invite().callback;
    const std::string cacheKey = Invite().cacheKey;
    // Before any request both copies are empty, and a link is then neither passed on nor stored.
    if (callback) callback(link);
    if (!cacheKey.empty() && !plat::Prefs::Current().SetString(cacheKey, link))
        plat::Log::Error("AppsFlyerTrackerCallbacks: the invite link could not be stored");
}

void AppsFlyerTrackerCallbacks::onInviteLinkGeneratedFailure(const std::string& error) {
    DebugLog("invite link failed", error);
}

void AppsFlyerTrackerCallbacks::GenerateInviteLink(const std::string& oneLinkId, const std::string& inviteCode,
                                                   const std::optional<std::map<std::string, std::string>>& extendDict,
                                                   InviteLinkCallback completeCallback) {
    auto& state = Invite();
    state.callback = std::move(completeCallback);
    if (oneLinkId.empty()) {
        plat::Log::Warning("AppsFlyerTrackerCallbacks: no one-link id; no invite link");
        if (state.callback) state.callback(std::nullopt);
        return;
    }
    std::string cacheKey = oneLinkId + inviteCode;
    if (extendDict) {
        // The map iterates in key order, so equal extras give the same text and the same cache
        // key. A present but empty map still adds a hash, and is therefore cached apart from no
        // map at all.
        Json extras = Json::object();
        for (const auto& [key, value] : *extendDict) extras[key] = value;
        cacheKey += Utils::MD5String(SDKMiniJson::Serialize(extras));
    }
    // Set before the SDK is called, because the answer carries just the link and
    // onInviteLinkGenerated needs this key to store it.
    state.cacheKey = cacheKey;
    auto& prefs = plat::Prefs::Current();
    if (prefs.HasKey(cacheKey)) {
        // A cached link is delivered inside this call, so a caller must be ready for its callback
        // to run before GenerateInviteLink returns.
        if (state.callback) state.callback(prefs.GetString(cacheKey));
        return;
    }
    auto& sdk = plat::AttributionSdk::Shared();
    sdk.setAppInviteOneLinkID(oneLinkId);
    sdk.generateInviteLink({{std::string(T::kInviteCodeParameter), inviteCode}}, std::string(T::kAttributionObject));
}

void AppsFlyerTrackerCallbacks::GenerateInviteLink(const std::string& oneLinkId, const std::string& inviteCode,
                                                   InviteLinkCallback completeCallback) {
    GenerateInviteLink(oneLinkId, inviteCode, std::nullopt, std::move(completeCallback));
}

void AppsFlyerTrackerCallbacks::ResetStatics() {
    // Links already cached in the preferences stay there and are still found by the next request.
    Invite() = InviteState{};
}

} // namespace Tarnwick
