#include "framework/GameLogger.h"

#include "framework/ports/SdkSettingsPort.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"

#include <fmt/args.h>

#include <cmath>
#include <ctime>

namespace game {

namespace {

// The device's local date and time now, from the wall clock and the TZ rules.
plat::DateTime LocalNow() {
    const double wall = plat::Clock::Source().WallSeconds();
    ::tzset();
    const std::time_t seconds = static_cast<std::time_t>(std::floor(wall));
    std::tm local{};
    long offset = 0;
    if (::localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    return plat::DateTime::FromUnixSeconds(wall + static_cast<double>(offset));
}

} // namespace

void GameLogger::Init() {
    const SdkSettingsPort* settings = SdkSettings::Get();
    if (settings == nullptr || !settings->PrintLog()) {
        s_debugLogEnable = false;
        s_warningLogEnable = false;
        s_errorLogEnable = false;
        return;
    }
    const std::string dir = plat::Paths::PersistentDataPath() + "/gamelog/";
    if (!plat::EnsureDirectory(dir)) {
        plat::Log::Error("GameLogger: cannot create the log folder " + dir + "; logging to file is off");
        return;
    }
    s_logFileSavePath = dir + "/output_" + LocalNow().ToString("yyyyMMddHHmmss", plat::Culture::Invariant()) + ".txt";
    s_fileBytes = 0;
    s_capReached = false;
    if (s_listenerId == 0) s_listenerId = plat::Log::AddListener(&GameLogger::OnLogCallBack);
}

void GameLogger::Reset() {
    if (s_listenerId != 0) plat::Log::RemoveListener(s_listenerId);
    s_listenerId = 0;
    s_debugLogEnable = true;
    s_warningLogEnable = true;
    s_errorLogEnable = true;
    s_logStr.clear();
    s_logFileSavePath.clear();
    s_lastSinkError.clear();
    s_fileSizeCap = kDefaultFileSizeCap;
    s_fileBytes = 0;
    s_capReached = false;
}

std::string GameLogger::FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& arg : args) store.push_back(arg);
    try {
        return fmt::vformat(fmt::string_view(format.data(), format.size()), store);
    } catch (const std::exception& e) {
        return std::string(format) + " (format error: " + e.what() + ")";
    }
}

void GameLogger::OnLogCallBack(const std::string& condition, const std::string& stackTrace, plat::LogType type) {
    if (s_logFileSavePath.empty() || s_capReached) return;
    s_logStr += condition;
    s_logStr += '\n';
    if (type == plat::LogType::Error || type == plat::LogType::Exception) {
        s_logStr += stackTrace;
        s_logStr += '\n';
    }
    if (s_logStr.empty()) return;
    s_logStr += '\n';
    if (s_fileBytes + s_logStr.size() > s_fileSizeCap) {
        // One notice, then silence: a runaway logger must not fill the device.
        s_capReached = true;
        s_logStr = "GameLogger: the log file reached its size cap of " + std::to_string(s_fileSizeCap) +
                   " bytes; later messages are dropped\n\n";
    }
    const std::string error = plat::AppendToFile(s_logFileSavePath, s_logStr);
    if (!error.empty()) {
        // Kept for the next message, as long as the buffer stays under the cap.
        s_logStr.pop_back();
        if (s_logStr.size() > s_fileSizeCap) s_logStr.clear();
        if (s_lastSinkError.empty()) {
            // The engine log does not hand this back to its listeners, so it cannot recurse.
            plat::Log::Error("GameLogger: log file " + s_logFileSavePath + " " + error);
        }
        s_lastSinkError = error;
        return;
    }
    s_fileBytes += s_logStr.size();
    s_lastSinkError.clear();
    s_logStr.clear();
}

} // namespace game
