#pragma once
// PYXNet: the client of the account service: the login (with its retry budget), the push-token and attribution-id
// uploads, scheduled push notifications, and the withdrawal and account-transaction calls. A component on the SDK
// host object; main thread only.

#include "platform/engine/Behaviour.h"
#include "sdk/backend/TWRequestBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class PYXNet final : public plat::Behaviour, public TWRequestBase<PYXNet> {
public:
    using OnLoginComplete =
        std::function<void(bool success, std::string errorMsg, std::optional<PYXLoginResponseBean> responseBean)>;
    using OnNetComplete = std::function<void(bool success, std::string errorMsg)>;
    using LimitList = std::optional<std::vector<WithdrawLimitInfo>>;
    using OnWithdrawLists = std::function<void(bool success, LimitList coin, LimitList cash, LimitList notGold)>;

    static constexpr std::string_view kMsgNoPushToken = "no push token yet";
    static constexpr std::string_view kMsgNoUniqueId = "the notification has no unique id";

    std::string Encrypt(const std::string& input) override;
    // Base64 text is decrypted; anything else (a plain reply) passes unchanged.
    std::string Decrypt(const std::string& input) override;
    // The server URL; content type, authorisation and application version headers.
    void Init();

    // Sends the device ids; a failed reply is retried at once while the budget lasts (4 attempts in all at the
    // start), then reported once with the last reply's message.
    void Login(OnLoginComplete onLoginComplete);
    void UpdateFirebaseToken(const std::string& firebaseToken);
    void SaveAFId(const std::string& afId);
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, OnNetComplete onNetComplete);
    void RemoveNotification(const std::string& uniqueId, OnNetComplete onNetComplete);

    void FetchAllWithdrawList(OnWithdrawLists completedAction);
    void FetchWithdrawRecord(int assetsType, int withdrawType,
                             std::function<void(bool, std::optional<WithdrawRecordData>)> act);
    void MicroWithdrawRequest(int withdrawType, const std::string& paymentType, const std::string& account,
                              std::function<void(bool)> act);
    void MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                              const std::string& name, double amount, std::function<void(bool, AccountPayResponse)> act,
                              int withdrawType);
    void MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                              const std::string& name, double amount,
                              std::function<void(bool, MicroWithdrawResponse)> act, int withdrawType,
                              const std::string& disanfangzhanghuleixing, const std::string& gerenshibiehao);
    void WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account, double amount,
                         std::function<void(bool, AccountPayResponse)> act);
    void AccountTransaction(int type, double amount, std::function<void(bool, std::optional<Balances>)> act);

    // The first entry of each total, in first-appearance order, with every payment type of that total.
    static LimitList MergeWithdrawLimits(const LimitList& oriList);
    // MD5 of uniqueId, the iOS ids, the Android id, the Google id and the app key, concatenated.
    static std::string NotificationId(const std::string& uniqueId);

    std::string firebaseToken;
    int retriesLeft = 3;

    // Access token and data of the last successful login.
    static const std::string& Token();
    static const std::optional<PYXLoginResponseBean>& UserInfo();
    // Forgets both (tests).
    static void ResetLogin();
};

} // namespace Tarnwick
