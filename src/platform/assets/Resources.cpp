/*
 * Serves packaged assets by path from one bundle that is opened on first use. Load, and the queued
 * work of LoadAsync through it, gets the bundle from Bundle(), which keeps it in a single
 * process-wide state. SetBundle replaces the bundle in that state, and Reset returns it to
 * unopened.
 */
#include "platform/assets/Resources.h"

#include "platform/assets/AssetBundle.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"

namespace plat {

namespace {

struct ResourcesState {
    std::shared_ptr<AssetBundle> bundle;
    bool opened = false;
    int unloadCalls = 0;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

AssetBundle* Bundle() {
    auto& s = State();
    if (!s.opened) {
        // Set before the attempt, so a failed open is logged once and not repeated; later loads
        // return null.
        s.opened = true;
        const std::string path = Paths::StreamingAssetsPath() + "/res/" + Resources::kBundleName;
        std::string error;
        s.bundle = AssetBundle::LoadFromFile(path, &error);
        if (!s.bundle) Log::Error("Resources: packaged resources " + path + " " + error);
    }
    return s.bundle.get();
}

} // namespace

std::shared_ptr<Asset> Resources::Load(std::string_view path) {
    // Packaged resources are found by their exact path, as their loader promises.
    AssetBundle* bundle = Bundle();
    return bundle && bundle->ContainsExact(path) ? bundle->LoadAsset(path) : nullptr;
}

std::shared_ptr<Resources::Request> Resources::LoadAsync(std::string path) {
    auto request = std::make_shared<Request>();
    MainThreadQueue::Enqueue([request, path = std::move(path)] {
        // Runs when the queue does, so it uses the bundle installed at that moment. A path that is
        // not found still completes the request, with a null asset.
        request->m_asset = Load(path);
        request->Complete();
    });
    return request;
}

void Resources::UnloadUnusedAssets() {
    ++State().unloadCalls;
}
int Resources::unloadUnusedCalls() {
    return State().unloadCalls;
}

void Resources::SetBundle(std::shared_ptr<AssetBundle> bundle) {
    auto& s = State();
    s.bundle = std::move(bundle);
    // Keeps Bundle() from opening the packaged file over this one, even when the bundle given is
    // null.
    s.opened = true;
}

void Resources::Reset() {
    State() = ResourcesState{};
}

} // namespace plat
