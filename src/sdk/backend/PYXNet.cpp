#include "sdk/backend/PYXNet.h"

#include "sdk/backend/AccountToken.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ServiceHeaders.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/backend/ports/DeviceFactsPort.h"

#include <cstdio>
#include <cstdlib>

namespace Tarnwick {

namespace {

std::optional<PYXLoginResponseBean>& LastLogin() {
    static std::optional<PYXLoginResponseBean> data;
    return data;
}

const std::string kPost(Protocol::kMethodPost);

// kTimeZonePrefix + the local UTC offset as "+hh:mm".
std::string TimeZoneText() {
    const int64_t utc = Utils::ToSeconds(Utils::UtcNow());
    const int64_t offset = Utils::LocalOffsetSeconds(utc);
    const int64_t minutes = std::llabs(offset) / 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>((minutes / 60) % 100),
                  static_cast<int>(minutes % 60));
    return std::string(Protocol::kTimeZonePrefix) + buf;
}

} // namespace

std::string PYXNet::Encrypt(const std::string& input) {
    return PayloadCipher::EntryData(input, "", PayloadCipher::EntryType::AES);
}

std::string PYXNet::Decrypt(const std::string& input) {
    if (!StringCategory::IsBase64String(input)) return input;
    return PayloadCipher::DecryptData(input, "", PayloadCipher::EntryType::AES);
}

void PYXNet::Init() {
    baseUrl = TWConfig::Instance().serverUrl;
    defaultHeaders.clear();
    service_headers::SetCommon(defaultHeaders);
    defaultHeaders[std::string(Protocol::kHeaderAppVersion)] = service_headers::AppVersion();
}

const std::string& PYXNet::Token() {
    return AccountToken::Get();
}

const std::optional<PYXLoginResponseBean>& PYXNet::UserInfo() {
    return LastLogin();
}

void PYXNet::ResetLogin() {
    AccountToken::Reset();
    LastLogin().reset();
}

void PYXNet::Login(OnLoginComplete onLoginComplete) {
    const DeviceFacts facts = CurrentDeviceFacts();
    LoginRequestBean request;
    request.google_id = facts.gaid;
    request.oaid = facts.oaid;
    request.idfa = facts.idfa;
    request.idfv = facts.idfv;
    request.bid = facts.batid;
    request.android_id = facts.androidId;
    request.country = facts.country;
    request.imei = facts.imei;
    request.shiqu = TimeZoneText();
    StartRequest<PYXLoginResponse>(
        request, std::string(Protocol::kPathLogin),
        [this, onLoginComplete](bool success, PYXLoginResponse reply) {
            // A reply that says success but carries no login data cannot be used: it counts as a failure.
            if (success && reply.data) {
                AccountToken::Set(reply.data->access_token.value_or(""));
                LastLogin() = reply.data;
                if (onLoginComplete) onLoginComplete(true, "", reply.data);
                if (!firebaseToken.empty()) UpdateFirebaseToken(firebaseToken);
                return;
            }
            retriesLeft -= 1;
            if (retriesLeft >= 0) {
                Login(onLoginComplete);
                return;
            }
            if (onLoginComplete) onLoginComplete(false, reply.msg.value_or(""), std::nullopt);
        },
        kPost, 10);
}

void PYXNet::UpdateFirebaseToken(const std::string& token) {
    UpdateFirebaseTokenBean request;
    request.gfbtoken = token;
    StartRequest<BaseResponseBean>(request, std::string(Protocol::kPathPushToken), nullptr, kPost, 10);
}

void PYXNet::SaveAFId(const std::string& afId) {
    SaveAFIDTokenBean request;
    request.afId = afId;
    StartRequest<BaseResponseBean>(request, std::string(Protocol::kPathSaveAfId), nullptr, kPost, 10);
}

std::string PYXNet::NotificationId(const std::string& uniqueId) {
    const DeviceFacts facts = CurrentDeviceFacts();
    std::string text = uniqueId;
    text += facts.idfa.value_or("");
    text += facts.idfv.value_or("");
    text += facts.androidId.value_or("");
    text += facts.gaid.value_or("");
    text += TWConfig::Instance().appKey;
    return Utils::MD5String(text);
}

void PYXNet::AddNotification(const std::string& uniqueId, float delay, const std::string& title,
                             const std::string& body, const std::string& data, OnNetComplete onNetComplete) {
    if (firebaseToken.empty()) {
        if (onNetComplete) onNetComplete(false, std::string(kMsgNoPushToken));
        return;
    }
    if (uniqueId.empty()) {
        if (onNetComplete) onNetComplete(false, std::string(kMsgNoUniqueId));
        return;
    }
    FirebaseNotificationRequestBean request;
    request.appid = TWConfig::Instance().appId;
    request.body = body;
    request.title = title;
    request.delay = delay;
    request.token = firebaseToken;
    request.id = NotificationId(uniqueId);
    request.data = data;
    StartRequest<PYXLoginResponse>(
        request, std::string(Protocol::kPathNotificationSubmit),
        [onNetComplete = std::move(onNetComplete)](bool success, PYXLoginResponse reply) {
            if (onNetComplete) onNetComplete(success, reply.msg.value_or(""));
        },
        kPost, 10);
}

void PYXNet::RemoveNotification(const std::string& uniqueId, OnNetComplete onNetComplete) {
    FirebaseNotificationCancelRequestBean request;
    request.taskId = NotificationId(uniqueId);
    StartRequest<BaseResponseBean>(
        request, std::string(Protocol::kPathNotificationCancel),
        [onNetComplete = std::move(onNetComplete)](bool success, BaseResponseBean reply) {
            if (onNetComplete) onNetComplete(success, reply.msg.value_or(""));
        },
        kPost, 10);
}

PYXNet::LimitList PYXNet::MergeWithdrawLimits(const LimitList& oriList) {
    if (!oriList) return std::nullopt;
    std::vector<WithdrawLimitInfo> result;
    for (const auto& entry : *oriList) {
        WithdrawLimitInfo* same = nullptr;
        for (auto& kept : result)
            if (kept.total == entry.total) {
                same = &kept;
                break;
            }
        if (same != nullptr) {
            if (!same->paymentTypes) same->paymentTypes.emplace();
            same->paymentTypes->push_back(entry.zhifufangshi.value_or(""));
        } else {
            WithdrawLimitInfo copy = entry;
            copy.paymentTypes = std::vector<std::string>{entry.zhifufangshi.value_or("")};
            result.push_back(std::move(copy));
        }
    }
    return result;
}

void PYXNet::FetchAllWithdrawList(OnWithdrawLists completedAction) {
    StartRequest<WithdrawLimitResponse>(
        RandomRequestBean{}, std::string(Protocol::kPathWithdrawList),
        [completedAction = std::move(completedAction)](bool, WithdrawLimitResponse reply) {
            if (!completedAction) return;
            if (reply.code != 0 || !reply.data) {
                completedAction(false, std::nullopt, std::nullopt, std::nullopt);
                return;
            }
            completedAction(true, MergeWithdrawLimits(reply.data->COIN), MergeWithdrawLimits(reply.data->CASH),
                            MergeWithdrawLimits(reply.data->NOTGOLD));
        },
        kPost, 10);
}

void PYXNet::FetchWithdrawRecord(int assetsType, int withdrawType,
                                 std::function<void(bool, std::optional<WithdrawRecordData>)> act) {
    GetWithdrawRecordRes request;
    request.zichanleixing = assetsType;
    request.tixianleixing = withdrawType;
    StartRequest<WithdrawRecordResponse>(
        request, std::string(Protocol::kPathWithdraw),
        [act = std::move(act)](bool success, WithdrawRecordResponse reply) {
            if (act) act(success, std::move(reply.data));
        },
        kPost, 10);
}

void PYXNet::MicroWithdrawRequest(int withdrawType, const std::string& paymentType, const std::string& account,
                                  std::function<void(bool)> act) {
    MicroWithdrawApplyRequest request;
    request.tixianleixing = withdrawType;
    request.zhifufangshi = paymentType;
    request.shoukuanzhanghao = account;
    StartRequest<AccountPayResponse>(
        request, std::string(Protocol::kPathMicroWithdraw),
        [act = std::move(act)](bool success, AccountPayResponse) {
            if (act) act(success);
        },
        kPost, 10);
}

namespace {

WithdrawApplyRequest ApplyRecord(int assetsType, const std::string& paymentType, const std::string& account,
                                 const std::string& name, double amount, int withdrawType) {
    WithdrawApplyRequest request;
    request.zichanleixing = assetsType;
    request.zhifufangshi = paymentType;
    request.shoukuanzhanghao = account;
    request.shoukuanren = name;
    request.total = amount;
    request.tixianleixing = withdrawType;
    return request;
}

} // namespace

void PYXNet::MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                  const std::string& name, double amount,
                                  std::function<void(bool, AccountPayResponse)> act, int withdrawType) {
    StartRequest<AccountPayResponse>(
        ApplyRecord(assetsType, paymentType, account, name, amount, withdrawType),
        std::string(Protocol::kPathMicroWithdraw),
        [act = std::move(act)](bool success, AccountPayResponse reply) {
            if (act) act(success, std::move(reply));
        },
        kPost, 10);
}

void PYXNet::MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                                  const std::string& name, double amount,
                                  std::function<void(bool, MicroWithdrawResponse)> act, int withdrawType,
                                  const std::string& disanfangzhanghuleixing, const std::string& gerenshibiehao) {
    WithdrawApplyRequest request = ApplyRecord(assetsType, paymentType, account, name, amount, withdrawType);
    request.disanfangzhanghuleixing = disanfangzhanghuleixing;
    request.gerenshibiehao = gerenshibiehao;
    StartRequest<MicroWithdrawResponse>(
        request, std::string(Protocol::kPathMicroWithdraw),
        [act = std::move(act)](bool success, MicroWithdrawResponse reply) {
            if (act) act(success, std::move(reply));
        },
        kPost, 10);
}

void PYXNet::WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account, double amount,
                             std::function<void(bool, AccountPayResponse)> act) {
    StartRequest<AccountPayResponse>(
        ApplyRecord(assetsType, paymentType, account, "", amount, 0), std::string(Protocol::kPathWithdraw),
        [act = std::move(act)](bool success, AccountPayResponse reply) {
            if (act) act(success, std::move(reply));
        },
        kPost, 10);
}

void PYXNet::AccountTransaction(int type, double amount, std::function<void(bool, std::optional<Balances>)> act) {
    AccountPayRequest request;
    request.currency = std::string(type == 0 ? Protocol::kCurrencyType0 : Protocol::kCurrencyOther);
    request.total = amount;
    request.extra = 0;
    StartRequest<AccountPayResponse>(
        request, std::string(Protocol::kPathAccountTransaction),
        [act = std::move(act)](bool success, AccountPayResponse reply) {
            if (act) act(success, std::move(reply.data));
        },
        kPost, 10);
}

} // namespace Tarnwick
