#pragma once
// AssetBundle: one bundle file opened from disk, its archive checked, its assets decoded on first request and
// kept. Asset names are matched exactly first, then without regard to letter case, then by file name with or
// without its extension (the first entry in archive order wins). Main thread only.

#include "platform/assets/Asset.h"
#include "platform/assets/BundleFormat.h"
#include "platform/engine/AsyncOperation.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class AssetBundle {
public:
    // Opens the bundle file at `path`: nullptr when it is missing, unreadable or corrupt; `error` (when given)
    // says which. The 128-byte leading block is skipped unread.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // The same from bytes already in memory; `name` stands for the file name.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string name, std::string bytes,
                                                       std::string* error = nullptr);

    // The bundle's file name ("uiprefabs.bundle").
    const std::string& name() const { return m_name; }
    bool Contains(std::string_view assetName) const { return Lookup(assetName) != nullptr; }
    // True when an asset is named exactly `assetName` (no case or file-name matching).
    bool ContainsExact(std::string_view assetName) const { return m_archive.Find(assetName) != nullptr; }
    std::vector<std::string> GetAllAssetNames() const;

    // The decoded asset, from this bundle's cache after the first request; null when the bundle has no such
    // asset, or (logged once per request) when its bytes do not decode.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName);
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    // The raw bytes of a text asset (any kind, undecoded), or nullopt.
    std::optional<std::string> GetText(std::string_view assetName) const;

private:
    AssetBundle(std::string name, BundleArchive archive);
    const BundleArchive::Entry* Lookup(std::string_view assetName) const;

    std::string m_name;
    BundleArchive m_archive;
    std::unordered_map<std::string, size_t> m_lowerPath;
    std::unordered_map<std::string, size_t> m_fileName;
    std::unordered_map<std::string, size_t> m_bareName;
    std::unordered_map<const BundleArchive::Entry*, std::shared_ptr<Asset>> m_cache;
};

// A bundle load that finishes on a later frame (the file is read on the main thread when the engine next
// drains its action queue). Routines wait on it with `co_await *request`.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    // Starts loading `path`.
    static std::shared_ptr<AssetBundleCreateRequest> Start(std::string path);
    // The bundle once done; null when it failed.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return m_bundle; }
    const std::string& error() const { return m_error; }

private:
    std::shared_ptr<AssetBundle> m_bundle;
    std::string m_error;
};

// Decodes one archived entry into its asset; null with `error` set when its bytes are malformed.
std::shared_ptr<Asset> DecodeAsset(const BundleArchive::Entry& entry, std::string_view bytes, std::string& error);

} // namespace plat
