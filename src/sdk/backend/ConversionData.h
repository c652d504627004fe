#pragma once
// ConversionData: the attribution record of the install, as the attribution callbacks build it. The device layer
// fills and stores it; the request pipeline sends its `channel`, the game service its `siteID`.

#include <optional>
#include <string>

namespace Tarnwick {

struct ConversionData {
    std::optional<std::string> conversionData; // the raw attribution text
    std::string channel;
    std::optional<std::string> agency;
    std::optional<std::string> siteID;
    std::optional<std::string> inviteCode;
    bool success = true;
    std::optional<std::string> errorMsg;
};

} // namespace Tarnwick
