/*
 * Decides whether the Java helper is told to show its ad-help dialog, and after what delay. A
 * configuration text from TWBase, or else one fetched through GameNet, goes through Apply and
 * FromJson into a single process-wide optional. Show reads that optional, so until a readable text
 * has been applied it logs and returns. After the user check come the channel, the excluded
 * networks and a random draw, and then the call to Java. A failed bridge call is logged and goes
 * no further.
 */
#include "sdk/device/AdHelpDialog.h"

#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/vendor/JavaBridge.h"
#include "sdk/backend/GameNet.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"
#include "sdk/device/ThrottleConfig.h"
#include "sdk/device/ports/AdHelpDialogPort.h"

#include <limits>

namespace Tarnwick {

namespace {

std::optional<AdHelpConfig>& Stored() {
    static std::optional<AdHelpConfig> config;
    return config;
}

// The failure ends here in a log line: Apply and Show get no result back and return as usual.
void CallAndroid(std::string_view method, const plat::JavaArgs& args) {
    const auto r = plat::JavaBridge::Shared().CallStatic(std::string(AdHelpDialog::kHelperClass), std::string(method), args);
    if (!r.ok) plat::Log::Error("AdHelpDialog: the Android helper failed: " + r.error);
}

// One element that is not a text fails the whole list, and FromJson then rejects the whole
// configuration. An empty array is valid and gives a present but empty list.
std::optional<std::vector<std::string>> TextList(const Json& v, bool& ok) {
    ok = v.is_array();
    std::vector<std::string> out;
    for (size_t i = 0; ok && i < v.size(); ++i) {
        ok = v[i].is_string();
        if (ok) out.push_back(v[i].get<std::string>());
    }
    return ok ? std::optional(out) : std::nullopt;
}

class AdHelpAdapter final : public AdHelpDialogPort {
public:
    void Init() override { AdHelpDialog::Init(); }
};

} // namespace

std::optional<AdHelpConfig> AdHelpConfig::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AdHelpConfig> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The depth is checked before parsing. Text that is too deep becomes a discarded value, which
    // is what malformed text parses to with exceptions off, so both fail the object test below.
    const Json j = WithinJsonDepth(text) ? Json::parse(text.begin(), text.end(), nullptr, false)
                                         : Json(Json::value_t::discarded);
    if (!j.is_object()) return fail("not a JSON object");
    AdHelpConfig c;
    bool channelText = false;
    for (const auto& [key, v] : j.items()) {
        // A null member counts as absent and leaves the field at its default.
        if (v.is_null()) continue;
        bool ok = true;
        if (key == "channels") {
            c.channels = TextList(v, ok);
        } else if (key == "invalidNetworks") {
            c.invalidNetworks = TextList(v, ok);
        } else if (key == "_channelStrl") {
            ok = v.is_string();
            if (ok) {
                c._channelStrl = v.get<std::string>();
                // When "channels" is present too, whichever member is visited later decides
                // `channels`; channelText still keeps this text from being replaced by the join
                // below.
                c.channels = SplitPieces(*c._channelStrl, '#');
                channelText = true;
            }
        } else if (key == "rate" || key == "insDelaySeconds" || key == "videoDelaySeconds") {
            // The range is tested in 64 bits before the cast, so 3000000000 fails the text instead
            // of being cut to an int. A number written as 5.0 is no integer and fails as well.
            ok = v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 v.get<int64_t>() <= std::numeric_limits<int>::max();
            if (ok)
                (key == "rate" ? c.rate : key == "insDelaySeconds" ? c.insDelaySeconds : c.videoDelaySeconds) =
                    static_cast<int>(v.get<int64_t>());
        }
        if (!ok) return fail(key + ": wrong kind");
    }
    // The list ["a","b"] becomes "a#b", and an empty list becomes an empty text.
    if (!channelText && c.channels) {
        std::string joined;
        for (size_t i = 0; i < c.channels->size(); ++i) joined += (i ? "#" : "") + (*c.channels)[i];
        c._channelStrl = joined;
    }
    return c;
}

bool AdHelpConfig::Available(const std::string& networkName) const {
    const std::string channel = PhoneInfoWrapper::conversionData().channel;
    plat::Log::Info("AdHelpDialog: network " + networkName + ", channel " + channel);
    if (!channels) {
        plat::Log::Info("AdHelpDialog: no channel list; off");
        return false;
    }
    const std::string channelText = _channelStrl.value_or("");
    // The channel is tested against the whole joined text, not piece by piece. The configured text
    // is the first argument here; in the network loop below the configured entry is the second.
    if (!ContainsNonEmptyIgnoreCase(channelText, channel) &&
        !ContainsNonEmptyIgnoreCase(channelText, AdHelpDialog::kWildcardChannel)) {
        plat::Log::Info("AdHelpDialog: channel not listed");
        return false;
    }
    for (const auto& network : invalidNetworks.value_or(std::vector<std::string>{}))
        if (ContainsNonEmptyIgnoreCase(networkName, network)) {
            plat::Log::Info("AdHelpDialog: network excluded");
            return false;
        }
    // Drawn last, so a show already refused by channel or network takes no number from the
    // "adhelp" stream. A rate of 30 passes on a draw of 30 and fails on 31.
    const int draw = plat::Random::Shared().Stream("adhelp").Range(1, 101);
    if (rate >= draw) return true;
    plat::Log::Info("AdHelpDialog: not drawn this time");
    return false;
}

void AdHelpDialog::Apply(const std::string& text) {
    plat::Log::Info("AdHelpDialog: configuration " + text);
    std::string error;
    // The old configuration is replaced even when the new text does not read, so a bad text also
    // switches off a dialog that was on.
    Stored() = AdHelpConfig::FromJson(text, &error);
    if (!Stored()) plat::Log::Warning("AdHelpDialog: the configuration does not read (" + error + "); the dialog stays off");
    CallAndroid(kInitMethod, {});
}

void AdHelpDialog::Init() {
    // An empty strategy text counts as none and leads to the fetch.
    const auto& strategyText = TWBase::GetADHelpConfig();
    if (strategyText && !strategyText->empty()) {
        Apply(*strategyText);
        return;
    }
    GameNet* game = GameNet::Instance();
    if (game == nullptr) return;
    game->FetchConfig(std::string(kBizCode), [](bool success, std::optional<std::vector<GameConfig>> configs) {
        // A failed or empty answer leaves the stored configuration as it was and makes no Android
        // call.
        if (!success || !configs || configs->empty()) return;
        // The loop does not stop at a match: with several matching entries each is applied in turn
        // and the last one stays. A configuration that is not a text is dumped back to JSON,
        // because Apply takes text.
        for (const auto& entry : *configs)
            if (entry.id.value_or("") == kConfigId)
                Apply(entry.config.is_string() ? entry.config.get<std::string>()
                                               : entry.config.dump(-1, ' ', false, Json::error_handler_t::replace));
    });
}

void AdHelpDialog::Show(const std::string& networkName, int type) {
    const UserInfo* user = TWBase::GetUserInfo();
    // Tested before Available, so users without the reward flag take no draw.
    if (!Stored() || user == nullptr || !user->reward()) {
        plat::Log::Info("AdHelpDialog: no configuration or not a cash user");
        return;
    }
    if (!Stored()->Available(networkName)) return;
    // Any type other than 0 takes the video delay. The seconds are handed to Java; nothing waits
    // here.
    const int delay = type != 0 ? Stored()->videoDelaySeconds : Stored()->insDelaySeconds;
    plat::Log::Info("AdHelpDialog: shown after " + std::to_string(delay) + " s");
    CallAndroid(kShowMethod, {delay});
}

const std::optional<AdHelpConfig>& AdHelpDialog::Config() {
    return Stored();
}

void AdHelpDialog::Reset() {
    // Show stays off until the next Apply; the Android side is not told.
    Stored().reset();
}

void InstallAdHelpDialogPort() {
    AdHelpDialogSlot::Install(std::make_shared<AdHelpAdapter>());
}

} // namespace Tarnwick
