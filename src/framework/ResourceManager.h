#pragma once
// ResourceManager: turns the integer resource ids that game code names into asset paths (through "resources",
// after replacing an id through "resourcesVertical") and instantiates or hands out the assets behind them.
// Main thread only.

#include "framework/Manager.h"
#include "framework/ResourceConfigItem.h"
#include "framework/config/ConfigFile.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/engine/GameObject.h"

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace game {

class ResourceManager final : public Manager {
public:
    static ResourceManager& instance();
    // Drops the instance and its tables (tests).
    static void Reset();

    // Reads "resources" and "resourcesVertical" from the configuration bundle. A second record with the same
    // path is not indexed by path ("name not be same, " + path at debug level).
    void Init();

    // The record of `resID`, or null with "getResourceItem error, not contain id: " + id at error level.
    const ResourceConfigItem* GetResourceItem(int resID) const;
    // True when the table holds the id (no log line either way).
    bool HasItem(int resID) const;
    // The record with that path, or null (no log).
    const ResourceConfigItem* GetResourceItem(const std::string& uri) const;
    // The path of `id` after its vertical replacement, or "" when unknown (after the error line above).
    std::string Id2Uri(int id) const;
    // The id of the record with that path, or -1.
    int Uri2Id(const std::string& uri) const;

    // The template asset itself (shared, never to be changed).
    std::shared_ptr<plat::Asset> GetPrefab(int id) const;

    // For T = plat::GameObject: a new copy of the template under `parent` (null: the scene root), or null. For
    // an asset type (audio clip, mixer, sprite atlas, text): the shared asset itself, or null when the asset is
    // of another kind. A missing asset logs "Instantiate Error, uri:" + uri.
    template <class T> auto Instantiate(int id, plat::Transform* parent = nullptr) const {
        return Instantiate<T>(Id2Uri(id), parent);
    }
    template <class T> auto Instantiate(const std::string& uri, plat::Transform* parent = nullptr) const {
        auto asset = LoadForInstantiate(uri);
        if constexpr (std::is_same_v<T, plat::GameObject>) {
            auto* prefab = dynamic_cast<plat::Template*>(asset.get());
            return prefab ? prefab->Instantiate(parent) : static_cast<plat::GameObject*>(nullptr);
        } else {
            (void)parent;
            return std::dynamic_pointer_cast<T>(asset);
        }
    }
    plat::GameObject* InstantiateGameObject(int id, plat::Transform* parent = nullptr) const {
        return Instantiate<plat::GameObject>(id, parent);
    }
    // Bundles stay loaded for the life of the process: this does nothing.
    void UnloadAssetBundle(const std::string& abName, bool isThorough) const;

    const std::unordered_map<int, int>& resId2Vertical() const { return m_resId2Vertical; }

private:
    std::shared_ptr<plat::Asset> LoadForInstantiate(const std::string& uri) const;

    std::unique_ptr<ConfigFile<ResourceConfigItem>> m_resourceConfigFile;
    std::unordered_map<std::string, const ResourceConfigItem*> m_urlDic;
    std::unordered_map<int, int> m_resId2Vertical;
};

// Path helpers kept for the asset tools; the game does not call them.
class ResourcePathBuilder {
public:
    static std::string BuildConfigPath(const std::string& name) { return name; }
    static std::string BuildResPath(const std::string& path) { return "Res/" + path; }
    static std::string GetStreamingUrl(const std::string& name);
};

} // namespace game
