#pragma once
// Shared helpers of the value service's own sources (not for other libraries).

#include "platform/sys/Random.h"

#include <string_view>

namespace Oriel::detail {

// The uniform generator every draw of the value engine and the modules comes from.
plat::RandomSource& Rng();
// Whether the value service's debug switch is on.
bool DebugOn();
// Writes a debug line when the switch is on.
void DebugLog(std::string_view message);

} // namespace Oriel::detail
