#pragma once
// SDK: the one door through which the game reaches the maker's SDK: start-up, the value service's modules and
// balances, configuration modules, the account and strategy services, scheduled push notifications, the
// invitation calls and the e-mail chooser. Static operations only; backend operations complete through their
// callbacks on the main thread, value-service operations before they return. Main thread only.
//
// Sections: 1. Start-up  2. Value service  3. Backend services  4. Invitations  5. Device

#include "platform/sys/Log.h"
#include "rewards/KEngineExtensions.h"
#include "rewards/ModuleArgs.h"
#include "rewards/Records.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/RequestPipeline.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/device/TWBase.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Tarnwick {

class SDK {
public:
    using OnInitCompleted = TWBase::OnInitCompleted;
    using OnNetComplete = PYXNet::OnNetComplete;

    // The game-configuration biz code and entry id of the value configuration.
    static constexpr const char* kLocalValueConfig = "LocalValueConfig";
    static constexpr const char* kMsgInviteCodeFormat = "Format error of invitation code";

    // True once a start-up has completed. Nothing in the game reads it.
    static bool initCompleted;

    // ---- 1. Start-up ----

    // TWBase::Login with a wrapper that starts the value service (or completes), then the anti-fraud component
    // and the ads; returns at once.
    static void Init(OnInitCompleted onInitCompleted);
    // Chooses the value configuration (forced packaged text, the strategy's, else the game service's, else the
    // packaged one) and starts the value service, then completes.
    static void InitOriel(UserInfo& userInfoOri, OnInitCompleted onInitCompleted);

    // ---- 2. Value service (forwarded to ServerMgr) ----

    static std::vector<Oriel::BalanceInfo> FetchBalances();
    static Oriel::BalanceInfo FetchBalance(int type, int id);
    static void ModuleBegin(const std::string& moduleName, const Oriel::OnFetchCompleted& onFetchComplete,
                            const Oriel::ModuleArgs& args = {});
    static void ModuleCancel(const std::string& moduleName, const std::optional<Oriel::RewardList>& withholdings);
    static void ModuleSettle(const std::string& moduleName, const Oriel::OnSettleCompleted& onSettleCompleted,
                             const Oriel::ModuleArgs& args = {});
    static void Increase(int type, int id, double amount, const Oriel::OnSettleCompleted& onSettleCompleted);
    static Oriel::CountryExchange GetCountryExchange();
    static std::string GetExtraJson(const std::string& moduleName);
    // One property of the module's configuration, converted to T; T's default when the module has no
    // configuration (logged) or the property is missing.
    template <class T> static T GetConfigFromExtra(const std::string& moduleName, const std::string& configName);
    // The module's whole configuration read as JSON into T.
    template <class T> static T GetExtraConfig(const std::string& moduleName);

    // ---- 3. Backend services ----

    static void HttpPost(const std::string& requestJson, const std::string& api, OnRequestComplete onRequestComplete);
    static void HttpGet(const std::string& requestJson, const std::string& api, OnRequestComplete onRequestComplete);
    static void FetchGameConfig(const std::string& bizCodes, GameNet::OnConfigFetched completeAction);
    static void FetchStrategy(const std::string& bizCodes, StrategyNet::OnFetched completeAction);
    static void AntiDataSync(int level, std::function<void()> completedAction);
    static void AntiResultCheck(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction);
    static void FetchAllWithdrawList(PYXNet::OnWithdrawLists completedAction);
    static void FetchWithdrawRecord(int assetsType, int withdrawType,
                                    std::function<void(bool, std::optional<WithdrawRecordData>)> act);
    static void WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                double amount, std::function<void(bool, AccountPayResponse)> act);
    static void WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                double amount, std::function<void(bool)> act);
    static void MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                     const std::string& name, double amount,
                                     std::function<void(bool, MicroWithdrawResponse)> act,
                                     const std::string& disanfangzhanghuleixing, const std::string& gerenshibiehao);
    static void MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                     const std::string& name, double amount,
                                     std::function<void(bool, AccountPayResponse)> act, int withdrawType);
    static void MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                     const std::string& name, double amount, std::function<void(bool)> act);
    static void AddNotification(const std::string& uniqueId, float delay, const std::string& title,
                                const std::string& body, const std::string& data, OnNetComplete onNetComplete);
    static void RemoveNotification(const std::string& uniqueId, OnNetComplete onNetComplete);

    // ---- 4. Invitations ----

    // Codes of 6 to 8 characters are sent; any other length fails at once.
    static void BindInvitationCode(const std::string& code, std::function<void(bool, std::string)> completeAction);
    // The count of bound invitees; 0 when the request fails or the data is not a plain integer.
    static void FetchBindSubCnt(int type, std::function<void(bool, int)> completeAction);
    // A short link for `longUrl` with "?ID=" and the invitation code; "" when it cannot be made.
    static void FetchShort(const std::string& longUrl, std::function<void(std::string)> onCompleteAction);

    // ---- 5. Device ----

    static void SendEmail(const std::string& address, const std::string& title, const std::string& content);

    // initCompleted back to false (tests).
    static void Reset() { initCompleted = false; }

private:
    static void Complete(UserInfo& user, const OnInitCompleted& onInitCompleted);
};

// ---- Templates ----

template <class T> T SDK::GetConfigFromExtra(const std::string& moduleName, const std::string& configName) {
    const std::string text = GetExtraJson(moduleName);
    if (text.empty()) {
        plat::Log::Error("Oriel:未能找到" + moduleName + "的拓展配置");
        return T{};
    }
    const Json j = WithinJsonDepth(text) ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
    if (!j.is_object()) return T{};
    auto it = j.find(configName);
    if (it == j.end()) return T{};
    const Json& v = *it;
    const std::string valueText = v.is_string() ? v.get<std::string>() : v.dump();
    if constexpr (std::is_same_v<T, std::string>) {
        return valueText;
    } else if constexpr (std::is_same_v<T, int>) {
        return Oriel::KEngineExtensions::ToInt32(v);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        T out{};
        auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), out);
        return ec == std::errc() && end == valueText.data() + valueText.size() ? out : T{};
    } else {
        const Json parsed =
            WithinJsonDepth(valueText) ? Json::parse(valueText, nullptr, false) : Json(Json::value_t::discarded);
        T out{};
        if (parsed.is_discarded() || !record_json::ReadValue(parsed, out)) return T{};
        return out;
    }
}

template <class T> T SDK::GetExtraConfig(const std::string& moduleName) {
    const std::string text = GetExtraJson(moduleName);
    const Json parsed = WithinJsonDepth(text) ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
    T out{};
    if (parsed.is_discarded() || !record_json::ReadValue(parsed, out)) return T{};
    return out;
}

} // namespace Tarnwick
