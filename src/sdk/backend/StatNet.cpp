#include "sdk/backend/StatNet.h"

#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ServiceHeaders.h"
#include "sdk/backend/TWConfig.h"

#include <algorithm>
#include <cctype>

namespace Tarnwick {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

std::string StatNet::Encrypt(const std::string& input) {
    return PayloadCipher::EntryData(input, baseUrl, PayloadCipher::EntryType::AES);
}

std::string StatNet::Decrypt(const std::string& input) {
    return PayloadCipher::DecryptData(input, baseUrl, PayloadCipher::EntryType::AES);
}

void StatNet::Init() {
    const auto& config = TWConfig::Instance();
    baseUrl = (config.debug || IsBlank(config.statUrl)) ? config.serverUrl : config.statUrl;
    defaultHeaders.clear();
    service_headers::SetCommon(defaultHeaders);
}

void StatNet::SendEvent(const Send_BI_Data& bI_Data, std::function<void(bool)> completeAction) {
    StartRequest<BaseResponseBean>(
        bI_Data, std::string(Protocol::kPathStat),
        [completeAction = std::move(completeAction)](bool success, BaseResponseBean reply) {
            if (completeAction) completeAction(success && reply.code == 0);
        },
        std::string(Protocol::kMethodPost), 10);
}

} // namespace Tarnwick
