#pragma once
// H5Env: what the H5 placements read of the player and the device on every call: active day, country, cash
// flag, current level, advertising id, attribution channel, the server clock's hour, the network and the
// country exchange rate. The defaults read the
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
    std::function<float()> exchangeRate;
    std::function<std::string(const std::string&)> module;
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
    // The player's country exchange rate (0 when the value service knows none: nothing is offered).
    static float exchangeRate();
    // The text of a configuration module of the value service (empty when it has none).
    static std::string module(const std::string& name);

    // Replaces the sources that `values` gives (empty members keep the defaults).
    static void Install(H5EnvValues values);
    static void Reset();
};

} // namespace game
