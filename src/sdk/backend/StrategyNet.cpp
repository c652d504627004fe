#include "sdk/backend/StrategyNet.h"

#include "platform/sys/Log.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ServiceHeaders.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceFactsPort.h"

#include <cstdio>

namespace Tarnwick {

namespace {

const std::string kPost(Protocol::kMethodPost);

std::string Key(std::string_view key) {
    return std::string(key);
}

Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// The user key of the last successful login; empty before one (the backend then finds no account).
std::string LastUserKey() {
    const auto& login = PYXNet::UserInfo();
    return login ? login->uk.value_or("") : std::string();
}

} // namespace

std::string StrategyNet::Encrypt(const std::string& input) {
    return PayloadCipher::EntryData(input, "", PayloadCipher::EntryType::AES);
}

std::string StrategyNet::Decrypt(const std::string& input) {
    return PayloadCipher::DecryptData(input, "", PayloadCipher::EntryType::AES);
}

void StrategyNet::Init() {
    baseUrl = TWConfig::Instance().serverUrl;
    defaultHeaders.clear();
    service_headers::SetCommon(defaultHeaders);
}

StrategyRequestBean StrategyNet::BuildStrategyRequest(const std::string& bizCodes) const {
    const DeviceFacts facts = CurrentDeviceFacts();
    auto* attribution = Attribution::Get();
    const std::string channel = attribution ? attribution->GetConversionData().channel : std::string();

    Json extensions = Json::object();
    extensions[Key(kExtVpn)] = facts.isVpn;
    extensions[Key(kExtRoot)] = facts.isRoot;
    extensions[Key(kExtChannelAgency)] = facts.isChannelAgency;
    extensions[Key(kExtReserved)] = false;
    if (facts.android)
        extensions[Key(kExtGoogleId)] = TextOrNull(facts.gaid);
    else
        extensions[Key(kExtIdfa)] = TextOrNull(facts.idfa);
    extensions[Key(kExtChannel)] = channel;
    extensions[Key(kExtVersionCode)] = TextOrNull(facts.versionCode);
    extensions[Key(kExtVersionName)] = TextOrNull(facts.versionName);
    if (const UserInfo* user = userRecord ? userRecord() : nullptr) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", user->createTimeStamp());
        extensions[Key(kExtCreateTime)] = std::string(buf);
        extensions[Key(kExtRegisterDays)] = user->registerDays;
        extensions[Key(kExtActiveDays)] = user->activeDays;
    }

    StrategyRequestBean request;
    request.biz_codes = bizCodes;
    request.google_id = facts.gaid;
    request.oaid = facts.oaid;
    request.android_id = facts.androidId;
    request.idfa = facts.idfa;
    request.idfv = facts.idfv;
    request.pkg = facts.pkgName;
    request.sdk_version_code = std::string(Protocol::kSdkVersionCode);
    request.product_version_code = facts.versionCode;
    request.product_version_name = facts.versionName;
    request.country = facts.country;
    request.brand = facts.brand;
    request.imei = facts.imei;
    request.model = facts.deviceModel;
    request.lang = facts.language;
    request.extensions = std::move(extensions);
    return request;
}

void StrategyNet::Fetch(const std::string& bizCodes, OnFetched completeAction) {
    StartRequest<StrategyResponseBean>(
        BuildStrategyRequest(bizCodes), std::string(Protocol::kPathStrategy),
        [this, bizCodes, completeAction](bool success, StrategyResponseBean reply) {
            if (success && reply.data) {
                if (completeAction) completeAction(true, std::move(reply.data));
                return;
            }
            if (success) {
                plat::Log::Warning("StrategyNet: the strategy reply for " + bizCodes + " carries no list");
                if (completeAction) completeAction(false, std::nullopt);
                return;
            }
            retriesLeft -= 1;
            if (retriesLeft >= 0) {
                Fetch(bizCodes, completeAction);
                return;
            }
            if (completeAction) completeAction(false, std::nullopt);
        },
        kPost, 10);
}

void StrategyNet::DataCollect(const UserInfoBean& userInfoBean, std::function<void()> completedAction) {
    DataCollectRequestBean request;
    request.uk = LastUserKey();
    request.user_info = userInfoBean;
    StartRequest<BaseResponseBean>(
        request, std::string(Protocol::kPathAntiCheatCollect),
        [completedAction = std::move(completedAction)](bool, BaseResponseBean) {
            if (completedAction) completedAction();
        },
        kPost, 10);
}

void StrategyNet::MsgPull(const std::string& msgType,
                          std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) {
    MsgPullRequestBean request;
    request.uk = LastUserKey();
    request.msg_type = msgType;
    StartRequest<StrategyMsgResponseBean>(
        request, std::string(Protocol::kPathMsgPull),
        [completedAction = std::move(completedAction)](bool success, StrategyMsgResponseBean reply) {
            if (!completedAction) return;
            if (success && reply.data)
                completedAction(std::move(reply.data->data));
            else
                completedAction(std::nullopt);
        },
        kPost, 10);
}

} // namespace Tarnwick
