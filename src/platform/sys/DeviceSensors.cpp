/*
 * Answers battery and gyroscope queries from one process-wide state behind a mutex, which the
 * setters overwrite and Reset returns to its defaults. A battery level that has been set takes
 * precedence; without one, each query reads the machine again.
 */
#include "platform/sys/DeviceSensors.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace plat {

namespace {

struct State {
    std::mutex lock;
    std::optional<float> battery;
    bool gyro = false;
    std::array<float, 3> angles{0, 0, 0};
};

// Built on first use, which C++ makes safe when several threads arrive at once.
State& S() {
    static State s;
    return s;
}

float ReadMachineBattery() {
    std::error_code ec;
    const std::filesystem::path root("/sys/class/power_supply");
    if (!std::filesystem::is_directory(root, ec)) return -1.0f;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        std::ifstream type(entry.path() / "type");
        std::string kind;
        if (!(type >> kind) || kind != "Battery") continue;
        std::ifstream capacity(entry.path() / "capacity");
        int percent = -1;
        // A capacity of 73 becomes 0.73; an unreadable or out-of-range one moves the search to the
        // next supply.
        if (capacity >> percent && percent >= 0 && percent <= 100) return static_cast<float>(percent) / 100.0f;
    }
    return -1.0f;
}

} // namespace

float DeviceSensors::BatteryLevel() {
    {
        // The inner scope releases the lock before the files are read, so slow reads never hold up
        // other callers.
        std::lock_guard guard(S().lock);
        if (S().battery) return *S().battery;
    }
    return ReadMachineBattery();
}

bool DeviceSensors::SupportsGyroscope() {
    std::lock_guard guard(S().lock);
    return S().gyro;
}

std::array<float, 3> DeviceSensors::GyroEulerAngles() {
    std::lock_guard guard(S().lock);
    return S().gyro ? S().angles : std::array<float, 3>{0, 0, 0};
}

void DeviceSensors::SetBatteryLevel(std::optional<float> level) {
    std::lock_guard guard(S().lock);
    S().battery = level;
}

void DeviceSensors::SetGyroscope(bool present, std::array<float, 3> angles) {
    std::lock_guard guard(S().lock);
    S().gyro = present;
    S().angles = angles;
}

void DeviceSensors::Reset() {
    std::lock_guard guard(S().lock);
    S().battery.reset();
    S().gyro = false;
    S().angles = {0, 0, 0};
}

} // namespace plat
