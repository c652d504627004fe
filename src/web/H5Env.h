#pragma once
// H5Env: what the H5 placements read of the player and the device on every call: active day, country, cash
// flag, current level, advertising id, attribution channel and the server clock's hour. The defaults read the
// SDK user record, the device facade, the server clock and the level counter; tests install their own values.

#include <functional>
#include <string>

namespace game {

struct H5EnvValues {
    std::function<int()> activeDays;
    std::function<std::string()> country;
    std::function<bool()> cashUser;
    std::function<int()> level;
    std::function<std::string()> gaid;
    std::function<std::string()> channel;
    std::function<int()> hour;
    std::function<bool()> reachable;
};

class H5Env {
public:
    static int activeDays();
    static std::string country();
    static bool cashUser();
    static int level();
    static std::string gaid();
    static std::string channel();
    static int hour();
    static bool reachable();

    // Replaces the sources that `values` gives (empty members keep the defaults).
    static void Install(H5EnvValues values);
    static void Reset();
};

} // namespace game
