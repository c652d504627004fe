/*
 * Keeps one process-wide atomic flag, true at start, which Current maps to reachable by local
 * network or not reachable; Reset restores true.
 */
#include "platform/net/Reachability.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_available{true};
} // namespace

NetworkReachability Reachability::Current() {
    return g_available.load() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetNetworkAvailable(bool available) {
    g_available.store(available);
}

void Reachability::Reset() {
    g_available.store(true);
}

} // namespace plat
