/*
 * Gives the value code one named random stream, one debug switch and a log helper gated by it.
 */
#include "rewards/Internal.h"

#include "rewards/ServerMgr.h"

#include "platform/sys/Log.h"

namespace Oriel::detail {

plat::RandomSource& Rng() {
    return plat::Random::Shared().Stream("oriel");
}

bool DebugOn() {
    return ServerMgr::Debug;
}

void DebugLog(std::string_view message) {
    if (ServerMgr::Debug) plat::Log::Info(message);
}

} // namespace Oriel::detail
