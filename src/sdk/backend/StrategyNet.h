#pragma once
// StrategyNet: the client of the strategy service: the strategy fields that decide how this install is treated
// (fetched with one retry budget shared by every fetch of the process), the anti-fraud data record and the
// message pull. A component on the SDK host object; main thread only.

#include "platform/engine/Behaviour.h"
#include "sdk/backend/TWRequestBase.h"
#include "sdk/backend/UserInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class StrategyNet final : public plat::Behaviour, public TWRequestBase<StrategyNet> {
public:
    using StrategyList = std::optional<std::vector<StrategyData>>;
    using OnFetched = std::function<void(bool success, StrategyList list)>;
    // The SDK user record when it exists (the start-up sets this); its account age goes into the request.
    using UserRecordSource = std::function<const UserInfo*()>;

    // Extension keys of the strategy request.
    static constexpr std::string_view kExtVpn = "is_vpn";
    static constexpr std::string_view kExtRoot = "is_root";
    static constexpr std::string_view kExtChannelAgency = "is_channel_agency";
    static constexpr std::string_view kExtReserved = "is_reserved";
    static constexpr std::string_view kExtGoogleId = "gaid";
    static constexpr std::string_view kExtIdfa = "idfa";
    static constexpr std::string_view kExtChannel = "channel";
    static constexpr std::string_view kExtVersionCode = "version_code";
    static constexpr std::string_view kExtVersionName = "version_name";
    static constexpr std::string_view kExtCreateTime = "create_time";
    static constexpr std::string_view kExtRegisterDays = "register_days";
    static constexpr std::string_view kExtActiveDays = "active_days";

    std::string Encrypt(const std::string& input) override;
    std::string Decrypt(const std::string& input) override;
    // The server URL; content type and authorisation headers (no version header).
    void Init();

    // (true, list) for a reply with a list; a reply without one fails at once; a failed exchange is retried at
    // once while the budget lasts.
    void Fetch(const std::string& bizCodes, OnFetched completeAction);
    // Sends the anti-fraud record with the last login's user key; `completedAction` runs whatever the outcome.
    void DataCollect(const UserInfoBean& userInfoBean, std::function<void()> completedAction);
    // The messages of `msgType` for this user; nullopt on failure.
    void MsgPull(const std::string& msgType,
                 std::function<void(std::optional<std::vector<AntiResult>>)> completedAction);
    StrategyRequestBean BuildStrategyRequest(const std::string& bizCodes) const;

    int retriesLeft = 3;
    UserRecordSource userRecord;
};

} // namespace Tarnwick
