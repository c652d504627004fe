#pragma once
// AttributionPort: the stored attribution record (PhoneInfoWrapper::conversionData of the device library), whose
// channel every request sends in its "Channel" header.

#include "framework/ports/PortSlot.h"
#include "sdk/backend/ConversionData.h"

namespace Tarnwick {

class AttributionPort {
public:
    virtual ~AttributionPort() = default;
    // The attribution record; never absent (a default record before attribution data exists).
    virtual ConversionData GetConversionData() const = 0;
};

// Install point; with nothing installed the channel is empty.
using Attribution = game::PortSlot<AttributionPort>;

} // namespace Tarnwick
