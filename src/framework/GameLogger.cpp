#include "framework/GameLogger.h"

#include "framework/ports/SdkSettingsPort.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"

#include <fmt/args.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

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

// True for the names this logger gives its files: "output_" + 14 digits + ".txt".
bool IsRunFileName(const std::string& name) {
    constexpr std::string_view prefix = "output_";
    constexpr std::string_view suffix = ".txt";
    if (name.size() != prefix.size() + 14 + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Removes the run files of `dir` beyond the newest `keep`, never `current` (this run's). Only regular files with
// the logger's own names are touched: anything else in the folder, links included, stays.
void RemoveOldRunFiles(const std::string& dir, const std::string& current, size_t keep) {
    namespace fs = std::filesystem;
    struct RunFile {
        fs::file_time_type written;
        fs::path path;
    };
    std::vector<RunFile> files;
    const std::string currentName = fs::path(current).filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == currentName || !IsRunFileName(name)) continue;
        std::error_code statEc;
        if (!it->is_regular_file(statEc) || it->is_symlink(statEc)) continue;
        const auto written = it->last_write_time(statEc);
        if (statEc) continue;
        files.push_back({written, it->path()});
    }
    // This run's file is one of those kept.
    const size_t keepOthers = keep > 0 ? keep - 1 : 0;
    if (files.size() <= keepOthers) return;
    // Newest first: by the last write, then by the start time in the name.
    std::sort(files.begin(), files.end(), [](const RunFile& a, const RunFile& b) {
        if (a.written != b.written) return a.written > b.written;
        return a.path.filename() > b.path.filename();
    });
    size_t removed = 0;
    for (size_t i = keepOthers; i < files.size(); ++i) {
        std::error_code removeEc;
        if (fs::remove(files[i].path, removeEc)) ++removed;
    }
    if (removed > 0)
        plat::Log::Info("GameLogger: removed " + std::to_string(removed) + " log files of earlier runs from " + dir);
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
    // The run's second start (the command line's, then the loading panel's) keeps writing where the first began.
    const bool sameRun = !s_logFileSavePath.empty() && s_logFileSavePath.compare(0, dir.size(), dir) == 0;
    if (!sameRun) {
        s_logFileSavePath =
            dir + "/output_" + LocalNow().ToString("yyyyMMddHHmmss", plat::Culture::Invariant()) + ".txt";
        s_fileBytes = 0;
        s_capReached = false;
        RemoveOldRunFiles(dir, s_logFileSavePath, kKeptLogFiles);
    }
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
