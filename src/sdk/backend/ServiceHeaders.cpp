#include "sdk/backend/ServiceHeaders.h"

#include "platform/codec/Codec.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/ports/DeviceInfoPort.h"

namespace Tarnwick::service_headers {

std::string Authorization(const std::string& appKey, const std::string& appSecret) {
    std::string pair = appKey;
    pair += Protocol::kAuthSeparator;
    pair += appSecret;
    return std::string(Protocol::kAuthPrefix) + plat::codec::Base64Encode(pair);
}

std::string AppVersion() {
    auto* device = DeviceInfo::Get();
    return device ? device->VersionName() : std::string();
}

void SetCommon(OrderedMap<std::string, std::string>& headers) {
    const auto& config = TWConfig::Instance();
    headers[std::string(Protocol::kHeaderContentType)] = std::string(Protocol::kContentTypeValue);
    headers[std::string(Protocol::kHeaderAuthorization)] = Authorization(config.appKey, config.appSecret);
}

} // namespace Tarnwick::service_headers
