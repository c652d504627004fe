#pragma once
// DeviceSensors: the battery level and the gyroscope as a phone reports them. On this platform the battery is read
// from the first battery under /sys/class/power_supply (none: -1) and there is no gyroscope; tests and simulations
// set both. Any thread.

#include <array>
#include <optional>

namespace plat {

class DeviceSensors {
public:
    // 0 to 1, or -1 when the machine has no battery.
    static float BatteryLevel();
    static bool SupportsGyroscope();
    // The attitude as Euler angles in degrees (zeros without a gyroscope).
    static std::array<float, 3> GyroEulerAngles();

    static void SetBatteryLevel(std::optional<float> level); // nullopt: read the machine again
    static void SetGyroscope(bool present, std::array<float, 3> angles = {0, 0, 0});
    static void Reset();
};

} // namespace plat
