#pragma once
// AssetUtils: typed configuration assets from the packaged resources, by name (the SDK's configuration).

#include "platform/assets/Resources.h"

#include <memory>
#include <string>

namespace game {

class AssetUtils {
public:
    AssetUtils() = delete;

    // The packaged resource `name` as T from the root of the packaged resources; when absent and `folder` lies
    // below a "Resources" directory, `name` inside that sub-folder. Null when either text is empty or nothing is
    // found. The two flags are not used.
    template <class T>
    static std::shared_ptr<T> GetConfigAsset(const std::string& name, const std::string& folder, bool = false,
                                             bool = false) {
        if (name.empty() || folder.empty()) return nullptr;
        if (auto asset = plat::Resources::Load<T>(name)) return asset;
        const std::string sub = SubFolderBelowResources(folder);
        if (sub.empty()) return nullptr;
        return plat::Resources::Load<T>(sub + "/" + name);
    }

    // The part of `folder` after "Resources/" ("" when it is not below one, or is the Resources folder itself).
    static std::string SubFolderBelowResources(const std::string& folder) {
        const std::string marker = "Resources/";
        const auto at = folder.find(marker);
        if (at == std::string::npos) return "";
        std::string sub = folder.substr(at + marker.size());
        while (!sub.empty() && sub.back() == '/') sub.pop_back();
        return sub;
    }
};

} // namespace game
