/*
 * Resolves the data and assets folders and checks who else can get into the data folder. Two
 * optional overrides sit in one static state behind a mutex, and each path is worked out anew on
 * every read, so a changed override or environment variable counts from the next call. The access
 * check uses none of that state: it works on the path it is given and takes no lock.
 */
#include "platform/sys/Paths.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// The lock is not recursive, so no method holding it may call another that takes it. An empty
// override counts as none.
struct PathState {
    std::mutex lock;
    std::optional<std::string> persistent;
    std::optional<std::string> assets;
};

PathState& State() {
    static PathState state;
    return state;
}

// An unset variable and an empty one both come back as "", so callers test only for empty.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "/data//" becomes "/data", while "/" stays as it is because the last character is never removed.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder the game picks for itself when nobody names one.
std::string DefaultPersistentPath() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/tapblast";
    if (auto home = Env("HOME"); !home.empty()) return home + "/.local/share/tapblast";
    return "./tapblast-data";
}

std::string ChoosePersistentPath(const std::optional<std::string>& overridden) {
    if (overridden && !overridden->empty()) return *overridden;
    if (auto dir = Env("TAPBLAST_DATA_DIR"); !dir.empty()) return dir;
    return DefaultPersistentPath();
}

// The mask drops the file type bits: 040755 gives "0755". Four octal digits at most remain, so the
// buffer suffices.
std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

std::string Paths::PersistentDataPath() {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::string path = WithoutTrailingSlash(ChoosePersistentPath(state.persistent));
    // Checked on every read (one stat): the folder may have been removed since the last one.
    if (!EnsureDirectory(path)) Log::Error("Paths: cannot create the data folder " + path);
    return path;
}

void Paths::SetPersistentDataPath(std::string path) {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.persistent = std::move(path);
}

std::string Paths::StreamingAssetsPath() {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.assets && !state.assets->empty()) return WithoutTrailingSlash(*state.assets);
    if (auto dir = Env("TAPBLAST_ASSETS_DIR"); !dir.empty()) return WithoutTrailingSlash(dir);
#ifdef TAPBLAST_DEFAULT_ASSETS_DIR
    return WithoutTrailingSlash(TAPBLAST_DEFAULT_ASSETS_DIR);
#else
    return "./assets";
#endif
}

std::string Paths::CheckDataFolderAccess(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    // Others may list (read) or change (write) the folder; passing through it alone reaches only files that are
    // the owner's (0600) anyway.
    if ((st.st_mode & 0066) == 0) return "";
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a symlink to the default folder
    // matches too. An error counts as no match.
    const bool ownDefault = std::filesystem::equivalent(path, DefaultPersistentPath(), ec) && !ec;
    // If chmod fails, control falls through to the warning below.
    if (ownDefault && st.st_uid == ::geteuid() && ::chmod(path.c_str(), 0700) == 0) {
        // st was read before the chmod, so the notice shows the old mode.
        const std::string notice = "Paths: the data folder " + path + " was open to other users (mode " +
                                   ModeText(st.st_mode) + "); it is the game's own and is private (0700) again";
        Log::Warning(notice);
        return notice;
    }
    // Mode 0750 gives false (group may only list), 0770 gives true.
    const bool writable = (st.st_mode & 0022) != 0;
    const std::string warning =
        "Paths: the data folder " + path + " is open to other users (mode " + ModeText(st.st_mode) + "): they can " +
        (writable ? "remove or replace the files" : "see the names of the files") +
        " that hold the account's login token, preferences and balances. Run `chmod 700 " + path +
        "` to keep it yours alone.";
    Log::Warning(warning);
    return warning;
}

void Paths::SetStreamingAssetsPath(std::string path) {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.assets = std::move(path);
}

void Paths::Reset() {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.persistent.reset();
    state.assets.reset();
}

} // namespace plat
