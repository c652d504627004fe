#pragma once
// Reachability: whether the device has a network at all, as a phone reports it before any request is tried.
// On this platform the machine is taken to have a network unless a setting (tests, an offline switch of the
// game) says it has none: the local backend is on loopback, which is always up.

namespace plat {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability Current();
    static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }
    // Simulates a device with (true) or without (false) a network. Any thread.
    static void SetNetworkAvailable(bool available);
    // Back to the default: reachable (tests).
    static void Reset();
};

} // namespace plat
