#pragma once
// BIReporterPort: the BI reporter's device and user row, which a later part of the device library builds.

#include "framework/ports/PortSlot.h"

#include <string>

namespace Tarnwick {

class BIReporterPort {
public:
    virtual ~BIReporterPort() = default;
    // Sends the BI device and user row through the statistics service.
    virtual void SendBaseEvent(const std::string& userId) = 0;
};

using BIReporterSlot = game::PortSlot<BIReporterPort>;

} // namespace Tarnwick
