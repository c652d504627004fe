#pragma once
// The default headers the service clients set in their Init: the content type, the authorisation value built
// from the application key and secret, and (account and game services) the application version.

#include "sdk/backend/RecordJson.h"

#include <string>

namespace Tarnwick::service_headers {

// kAuthPrefix + standard Base64 of the UTF-8 bytes of appKey + kAuthSeparator + appSecret.
std::string Authorization(const std::string& appKey, const std::string& appSecret);
// The application's version text as the device reports it ("" when no device port is installed).
std::string AppVersion();
// Content type, then authorisation from the held TWConfig.
void SetCommon(OrderedMap<std::string, std::string>& headers);

} // namespace Tarnwick::service_headers
