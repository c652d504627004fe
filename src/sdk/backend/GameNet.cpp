#include "sdk/backend/GameNet.h"

#include "platform/sys/Log.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ServiceHeaders.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceFactsPort.h"

namespace Tarnwick {

namespace {

ConversionData StoredAttribution() {
    auto* port = Attribution::Get();
    return port ? port->GetConversionData() : ConversionData{};
}

} // namespace

std::string GameNet::Encrypt(const std::string& input) {
    return PayloadCipher::EntryData(input, "", PayloadCipher::EntryType::AES);
}

std::string GameNet::Decrypt(const std::string& input) {
    return PayloadCipher::DecryptData(input, "", PayloadCipher::EntryType::AES);
}

void GameNet::Init() {
    baseUrl = TWConfig::Instance().serverUrl;
    defaultHeaders.clear();
    service_headers::SetCommon(defaultHeaders);
    defaultHeaders[std::string(Protocol::kHeaderAppVersion)] = service_headers::AppVersion();
    defaultHeaders[std::string(Protocol::kHeaderGameExtra)] = "";
}

void GameNet::FetchConfig(const std::string& bizCodes, OnConfigFetched completeAction) {
    const ConversionData attribution = StoredAttribution();
    GameConfigRequestBean request;
    request.qudao = attribution.channel;
    request.productversionname = service_headers::AppVersion();
    request.biz_codes = bizCodes;
    request.site_id = attribution.siteID;
    StartRequest<GameConfigResponse>(
        request, std::string(Protocol::kPathGameConfig),
        [completeAction = std::move(completeAction)](bool success, GameConfigResponse reply) {
            std::optional<std::vector<GameConfig>> list;
            if (success && reply.code == 0 && reply.data && reply.data->list) {
                if (!reply.data->list->empty())
                    list = std::move(reply.data->list);
                else
                    plat::Log::Warning(kEmptyConfigMessage);
            }
            if (!completeAction) return;
            const bool ok = list.has_value();
            completeAction(ok, std::move(list));
        },
        std::string(Protocol::kMethodPost), 10);
}

GameRequestBean GameNet::BuildGameRequest(const std::string& gameCode, std::optional<StringMap> exts) const {
    const DeviceFacts facts = CurrentDeviceFacts();
    GameRequestBean request;
    request.game = gameCode;
    request.cached = AdInfo{};
    request.exts = std::move(exts);
    BaseInfo props;
    props.productversionname = facts.versionName;
    props.productversioncode = facts.versionCode;
    props.qudao = StoredAttribution().channel;
    request.props = std::move(props);
    return request;
}

void GameNet::SendGameEvent(std::string_view path, const std::string& gameCode, OnGameRequestComplete requestComplete,
                            std::optional<StringMap> exts) {
    StartRequest<GameResponseBean>(
        BuildGameRequest(gameCode, std::move(exts)), std::string(path),
        [requestComplete = std::move(requestComplete)](bool success, GameResponseBean reply) {
            if (requestComplete) requestComplete(success, reply.msg.value_or(""), std::move(reply.data));
        },
        std::string(Protocol::kMethodPost), 10);
}

void GameNet::Begin(const std::string& gameCode, OnGameRequestComplete requestComplete, std::optional<StringMap> exts) {
    SendGameEvent(Protocol::kPathGameBegin, gameCode, std::move(requestComplete), std::move(exts));
}

void GameNet::End(const std::string& gameCode, OnGameRequestComplete requestComplete, std::optional<StringMap> exts) {
    SendGameEvent(Protocol::kPathGameEnd, gameCode, std::move(requestComplete), std::move(exts));
}

void GameNet::Double(const std::string& gameCode, OnGameDoubleComplete doubleComplete) {
    std::string path(Protocol::kPathGameDoubled);
    const std::string placeholder = "{0}";
    if (auto at = path.find(placeholder); at != std::string::npos) path.replace(at, placeholder.size(), gameCode);
    StartRequest<DoubledRes>(
        BuildGameRequest(gameCode, std::nullopt), std::move(path),
        [doubleComplete = std::move(doubleComplete)](bool success, DoubledRes reply) {
            if (doubleComplete) doubleComplete(success, reply.msg.value_or(""), std::move(reply.data));
        },
        std::string(Protocol::kMethodPost), 10);
}

} // namespace Tarnwick
