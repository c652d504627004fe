#pragma once
// AppsFlyerTrackerCallbacks: the receiver of the attribution SDK's answers, a component on a scene object of its
// own. The first conversion answer of an install whose stored record is still unknown becomes the stored record
// and is raised as onConversionDataFinish; a failure is raised (never stored). It also makes invite links through
// the SDK, cached per link id, code and extras. Main thread only.

#include "platform/vendor/AttributionSdk.h"
#include "sdk/backend/ConversionData.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Tarnwick {

class AppsFlyerTrackerCallbacks final : public plat::AttributionReceiver {
public:
    using InviteLinkCallback = std::function<void(const std::optional<std::string>& link)>;

    void Start() override;

    void onConversionDataSuccess(const std::string& conversionJson) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionJson) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void onInviteLinkGenerated(const std::string& link) override;
    void onInviteLinkGeneratedFailure(const std::string& error) override;
    void onOpenStoreLinkGenerated(const std::string&) override {}

    // The record a conversion text gives; nullopt (logged) when it is not a JSON object of texts.
    static std::optional<ConversionData> ParseConversion(const std::string& conversionJson);

    // Answers `completeCallback` with the link (from the preferences when made before, else from the SDK), or with
    // no link at once when `oneLinkId` is empty. A newer request replaces the waiting callback.
    static void GenerateInviteLink(const std::string& oneLinkId, const std::string& inviteCode,
                                   const std::optional<std::map<std::string, std::string>>& extendDict,
                                   InviteLinkCallback completeCallback);
    static void GenerateInviteLink(const std::string& oneLinkId, const std::string& inviteCode,
                                   InviteLinkCallback completeCallback);
    // Forgets the waiting invite-link request (tests).
    static void ResetStatics();
};

} // namespace Tarnwick
