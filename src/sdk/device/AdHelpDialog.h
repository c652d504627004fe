#pragma once
// AdHelpDialog: the rules that decide whether the maker's Android-side helper shows an ad-help dialog after a
// delay when an advertisement is about to be shown (cash users only, by channel, network and a chance in percent).
// Init reads the rules once after login (the strategy's text, else the game service's), hands them to the Android
// side; Show is called by every ad wrapper just before its network shows. Main thread only.

#include "platform/vendor/AndroidSim.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

struct AdHelpConfig {
    std::optional<std::vector<std::string>> channels; // its presence switches the feature on
    std::optional<std::string> _channelStrl;          // the channel list as one text; the channel test runs on it
    std::optional<std::vector<std::string>> invalidNetworks;
    int rate = 0;
    int insDelaySeconds = 0;
    int videoDelaySeconds = 0;

    // Reads the members by name. "_channelStrl" also sets `channels` to its pieces split at '#'; a text with
    // "channels" but no "_channelStrl" gets the list joined by '#' as its channel text. nullopt (and `error`) when
    // the text is no object or a member is of the wrong kind.
    static std::optional<AdHelpConfig> FromJson(std::string_view text, std::string* error = nullptr);

    // Whether the dialog applies to a show on `networkName` (draws the chance).
    bool Available(const std::string& networkName) const;
};

class AdHelpDialog {
public:
    static constexpr std::string_view kBizCode = "adHelp";
    static constexpr std::string_view kConfigId = "adHelp";
    static constexpr std::string_view kWildcardChannel = "all";
    static constexpr std::string_view kHelperClass = plat::AndroidNames::kAdHelpHelper;
    static constexpr std::string_view kInitMethod = "init";
    static constexpr std::string_view kShowMethod = "showAdHelp";

    static void Init();
    // type 1: rewarded; 0: interstitial or open.
    static void Show(const std::string& networkName, int type);
    // Reads and stores one configuration text, then makes the Android set-up call (also when it did not read).
    static void Apply(const std::string& text);
    static const std::optional<AdHelpConfig>& Config();
    static void Reset();
};

// Installs the ad-help port, answered by AdHelpDialog.
void InstallAdHelpDialogPort();

} // namespace Tarnwick
