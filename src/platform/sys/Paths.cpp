#include "platform/sys/Paths.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace plat {

namespace {

struct PathState {
    std::mutex lock;
    std::optional<std::string> persistent;
    std::optional<std::string> assets;
};

PathState& State() {
    static PathState state;
    return state;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ChoosePersistentPath(const std::optional<std::string>& overridden) {
    if (overridden && !overridden->empty()) return *overridden;
    if (auto dir = Env("TAPBLAST_DATA_DIR"); !dir.empty()) return dir;
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/tapblast";
    if (auto home = Env("HOME"); !home.empty()) return home + "/.local/share/tapblast";
    return "./tapblast-data";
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
