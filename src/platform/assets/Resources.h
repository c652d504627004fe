#pragma once
// Resources: the packaged resources that ship inside the application rather than in a named bundle (the loading
// screen, the SDK's views, the configuration assets). They are packed into "resources.bundle" next to the other
// bundles, under their paths without extension ("UIViews/WebAdapterView"). Main thread only.

#include "platform/assets/Asset.h"
#include "platform/engine/AsyncOperation.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat {

class AssetBundle;

class Resources {
public:
    static constexpr const char* kBundleName = "resources.bundle";

    // The packaged asset at exactly `path` (without extension), or null.
    static std::shared_ptr<Asset> Load(std::string_view path);
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }

    // A load that completes on the next frame.
    class Request final : public AsyncOperation {
    public:
        const std::shared_ptr<Asset>& asset() const { return m_asset; }

    private:
        friend class Resources;
        std::shared_ptr<Asset> m_asset;
    };
    static std::shared_ptr<Request> LoadAsync(std::string path);

    // Releases assets nothing references; the headless build keeps everything, so this only counts calls.
    static void UnloadUnusedAssets();
    static int unloadUnusedCalls();

    // The packaged resources in use: the file under Paths::StreamingAssetsPath() + "/res/" unless replaced.
    static void SetBundle(std::shared_ptr<AssetBundle> bundle);
    // Forgets the opened bundle and the counters (tests).
    static void Reset();
};

} // namespace plat
