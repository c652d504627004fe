#pragma once
// The stored records of the device layer: the unique-id record and the attribution record's rules and JSON
// form. Readers never trust what is stored: a text that does not read gives nullopt.

#include "sdk/backend/ConversionData.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

// The install's ids: the advertising id as the platform reported it and a per-install id made on the device.
struct UniqueIDData {
    std::string GAID;
    std::string BID;
};

std::string ToJsonText(const UniqueIDData& data);
std::optional<UniqueIDData> ReadUniqueIDData(std::string_view text);

// Members in the stored order: success, errorMsg, conversionData, channel, agency, siteID, inviteCode.
std::string ToJsonText(const ConversionData& data);
std::optional<ConversionData> ReadConversionData(std::string_view text);

// True when the record's channel is the unknown-channel text; an empty channel is first set to the default
// channel (so the record is changed by the test).
bool IsUnknown(ConversionData& data);

// A record of a fresh install: the default channel, nothing else.
ConversionData DefaultConversionData();

} // namespace Tarnwick
