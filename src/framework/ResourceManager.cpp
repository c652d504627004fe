#include "framework/ResourceManager.h"

#include "framework/AssetBundleMgr.h"
#include "framework/FrameworkComponents.h"
#include "framework/GameLogger.h"
#include "platform/sys/InstanceHolder.h"
#include "platform/sys/Paths.h"

namespace game {

ResourceManager& ResourceManager::instance() {
    // Templates name the framework's components; make sure the registry knows them before any copy.
    if (!plat::InstanceHolder<ResourceManager>::Exists()) RegisterFrameworkComponents();
    return plat::InstanceHolder<ResourceManager>::Get();
}

void ResourceManager::Reset() {
    plat::InstanceHolder<ResourceManager>::Reset();
}

void ResourceManager::Init() {
    m_urlDic.clear();
    m_resId2Vertical.clear();
    m_resourceConfigFile = std::make_unique<ConfigFile<ResourceConfigItem>>("resources");
    for (const ResourceConfigItem* item : m_resourceConfigFile->Items()) {
        if (!m_urlDic.emplace(item->editorPath, item).second) {
            GameLogger::Log("name not be same, " + item->editorPath);
        }
    }
    const ConfigFile<ResourceId2VerticalConfigItem> vertical("resourcesVertical");
    for (const ResourceId2VerticalConfigItem* item : vertical.Items()) m_resId2Vertical[item->id] = item->verticalId;
}

const ResourceConfigItem* ResourceManager::GetResourceItem(int resID) const {
    const ResourceConfigItem* item =
        m_resourceConfigFile ? m_resourceConfigFile->GetItem(std::to_string(resID)) : nullptr;
    if (item == nullptr) GameLogger::LogError("getResourceItem error, not contain id: " + std::to_string(resID));
    return item;
}

bool ResourceManager::HasItem(int resID) const {
    return m_resourceConfigFile && m_resourceConfigFile->GetItem(std::to_string(resID)) != nullptr;
}

const ResourceConfigItem* ResourceManager::GetResourceItem(const std::string& uri) const {
    const auto it = m_urlDic.find(uri);
    return it == m_urlDic.end() ? nullptr : it->second;
}

std::string ResourceManager::Id2Uri(int id) const {
    // One replacement, whatever the screen's orientation.
    if (const auto it = m_resId2Vertical.find(id); it != m_resId2Vertical.end()) id = it->second;
    const ResourceConfigItem* item = GetResourceItem(id);
    return item ? item->editorPath : std::string();
}

int ResourceManager::Uri2Id(const std::string& uri) const {
    const ResourceConfigItem* item = GetResourceItem(uri);
    return item ? item->id : -1;
}

std::shared_ptr<plat::Asset> ResourceManager::GetPrefab(int id) const {
    return AssetBundleMgr::instance().LoadAsset(Id2Uri(id));
}

std::shared_ptr<plat::Asset> ResourceManager::LoadForInstantiate(const std::string& uri) const {
    auto asset = AssetBundleMgr::instance().LoadAsset(uri);
    if (!asset) GameLogger::LogError("Instantiate Error, uri:" + uri);
    return asset;
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) const {
    (void)abName;
    (void)isThorough;
}

std::string ResourcePathBuilder::GetStreamingUrl(const std::string& name) {
    return plat::Paths::StreamingAssetsPath() + "/" + name;
}

} // namespace game
