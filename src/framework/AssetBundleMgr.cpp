#include "framework/AssetBundleMgr.h"

#include "framework/GameLogger.h"
#include "framework/ports/ConfigBundlePort.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Files.h"
#include "platform/sys/InstanceHolder.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"

#include <algorithm>

namespace game {

namespace {

// The configuration bundle as the XML tables' source.
class BundleConfigSource final : public ConfigBundlePort {
public:
    explicit BundleConfigSource(std::shared_ptr<plat::AssetBundle> bundle) : m_bundle(std::move(bundle)) {}
    std::optional<std::string> GetText(std::string_view assetName) const override {
        return m_bundle->GetText(assetName);
    }

private:
    std::shared_ptr<plat::AssetBundle> m_bundle;
};

} // namespace

AssetBundleMgr& AssetBundleMgr::instance() {
    return plat::InstanceHolder<AssetBundleMgr>::Get();
}

void AssetBundleMgr::Reset() {
    plat::InstanceHolder<AssetBundleMgr>::Reset();
    ConfigBundle::Reset();
}

std::string AssetBundleMgr::updatePath() {
    return plat::Paths::PersistentDataPath() + "/update/";
}
std::string AssetBundleMgr::extPath() {
    return plat::Paths::PersistentDataPath() + "/ext/";
}
std::string AssetBundleMgr::internalPath() {
    return plat::Paths::StreamingAssetsPath() + "/res/";
}

std::shared_ptr<plat::AssetBundle> AssetBundleMgr::LoadAssetBundle(const std::string& abName) {
    if (const auto it = m_bundles.find(abName); it != m_bundles.end()) return it->second;
    std::string error;
    auto bundle = plat::AssetBundle::LoadFromFile(internalPath() + abName, &error);
    if (!bundle) {
        // Always said on the engine log (and so on standard error), also when the game's own log is switched
        // off: without its bundles the game cannot show its screens, and this line is the only word of why.
        plat::Log::Error("LoadAssetBundle Error, abName: " + abName + ", " + error);
        return nullptr;
    }
    ++m_bundleLoads;
    m_bundles.emplace(abName, bundle);
    GameLogger::Log("LoadAssetBundle Ok, abName: " + abName);
    return bundle;
}

plat::Routine AssetBundleMgr::LoadAssetBundleAsync(std::string abName) {
    if (m_bundles.find(abName) == m_bundles.end()) LoadAssetBundle(abName);
    co_return;
}

std::string AssetBundleMgr::BundleNameFor(std::string_view uri) {
    const auto slash = uri.find('/');
    if (slash == std::string_view::npos) return "";
    std::string first = plat::AsciiLower(uri.substr(0, slash));
    if (first == "slot") {
        const auto second = uri.find('/', slash + 1);
        if (second == std::string_view::npos) return "";
        first = plat::AsciiLower(uri.substr(slash + 1, second - slash - 1));
    }
    return first.empty() ? "" : first + ".bundle";
}

std::shared_ptr<plat::Asset> AssetBundleMgr::LoadAsset(const std::string& uri) {
    if (const auto it = m_assets.find(uri); it != m_assets.end()) return it->second;
    std::string abName = BundleNameFor(uri);
    if (abName.empty()) return nullptr;
    // A file of the asset's name in the update folder redirects the look-up to a bundle of that name; nothing in
    // the game writes there, so this only matters for hand-placed patches.
    const std::string fileName(plat::FileNameOf(uri));
    if (!fileName.empty() && plat::FileExists(updatePath() + fileName)) abName = fileName;
    auto bundle = LoadAssetBundle(abName);
    if (!bundle) return nullptr;
    auto asset = bundle->LoadAsset("Assets/GameRes/" + uri);
    if (asset) {
        ++m_assetLoads;
        m_assets.emplace(uri, asset);
    }
    return asset;
}

void AssetBundleMgr::SetNormalCfgBundle(std::shared_ptr<plat::AssetBundle> bundle) {
    m_normalCfgBundle = std::move(bundle);
    if (m_normalCfgBundle) {
        ConfigBundle::Install(std::make_shared<BundleConfigSource>(m_normalCfgBundle));
    } else {
        ConfigBundle::Reset();
    }
}

} // namespace game
