#pragma once
// AssetBundleMgr: finds an asset path's bundle from the path's first folder, opens bundles from the package
// folder ("res/" under the streaming assets path) and keeps every bundle and asset it has loaded for the life of
// the process. It also holds the configuration bundle, which it offers to the XML table reader. Main thread only.

#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class AssetBundleMgr {
public:
    static AssetBundleMgr& instance();
    // Drops the instance with its caches and uninstalls the configuration bundle (tests).
    static void Reset();

    // The bundle from the cache, else opened from internalPath() + abName and cached ("LoadAssetBundle Ok, abName: "
    // at debug level). A bundle that cannot be opened gives null, is not cached, and is reported in one error
    // line naming the bundle and whether it is missing or corrupt.
    std::shared_ptr<plat::AssetBundle> LoadAssetBundle(const std::string& abName);
    // The start-up loader's step: LoadAssetBundle (when not cached yet) in its first step, then it ends.
    plat::Routine LoadAssetBundleAsync(std::string abName);

    // The asset at `uri` (a path below the resource root with its extension), from the cache or from the bundle
    // its first folder names (the second folder when the first is "slot"), as "Assets/GameRes/" + uri. Null for a
    // path without "/", a bundle that cannot be opened, or an asset the bundle lacks.
    std::shared_ptr<plat::Asset> LoadAsset(const std::string& uri);
    // The bundle file name LoadAsset would open for `uri`, or "" when it names none.
    static std::string BundleNameFor(std::string_view uri);

    // The configuration bundle; setting it also installs it as the XML tables' source.
    const std::shared_ptr<plat::AssetBundle>& normalCfgBundle() const { return m_normalCfgBundle; }
    void SetNormalCfgBundle(std::shared_ptr<plat::AssetBundle> bundle);

    static std::string updatePath();
    static std::string extPath();
    static std::string internalPath();

    // Counters for tests: bundle files opened and assets decoded through this manager.
    int bundleLoads() const { return m_bundleLoads; }
    int assetLoads() const { return m_assetLoads; }

private:
    std::unordered_map<std::string, std::shared_ptr<plat::AssetBundle>> m_bundles;
    std::unordered_map<std::string, std::shared_ptr<plat::Asset>> m_assets;
    std::shared_ptr<plat::AssetBundle> m_normalCfgBundle;
    int m_bundleLoads = 0;
    int m_assetLoads = 0;
};

} // namespace game
