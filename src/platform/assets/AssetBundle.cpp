/*
 * Opens bundle archives, finds their entries by full or shortened names, and decodes an entry when
 * it is first asked for. Loading from a file reads the bytes and passes them to LoadFromMemory,
 * which checks the archive before a bundle is built. The constructor indexes the names that Lookup
 * later searches, and LoadAsset caches by the entry found. AssetBundleCreateRequest runs the same
 * file load from the main thread's queue.
 */
#include "platform/assets/AssetBundle.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

namespace plat {

namespace {

// Bundles are our build output; a file far above what the packer writes is refused unread.
constexpr size_t kMaxBundleBytes = 512u * 1024u * 1024u;

} // namespace

// The result is a view into `path` and must not outlive its text. A path ending in "/" gives an
// empty name.
std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only the last dot cuts: "Assets/v1.2/Icon.big.png" gives "Icon.big", and "Assets/v1.2/README"
// gives "README".
std::string FileNameWithoutExtension(std::string_view path) {
    const std::string_view file = FileNameOf(path);
    const auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string Asset::name() const {
    return FileNameWithoutExtension(m_path);
}

AssetBundle::AssetBundle(std::string name, BundleArchive archive)
    : m_name(std::move(name)), m_archive(std::move(archive)) {
    // Reads the member, since the parameter has been moved from. emplace keeps an existing key,
    // which is what makes the first entry in archive order win when two share a name.
    const auto& entries = m_archive.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        m_lowerPath.emplace(AsciiLower(entries[i].name), i);
        m_fileName.emplace(AsciiLower(FileNameOf(entries[i].name)), i);
        m_bareName.emplace(AsciiLower(FileNameWithoutExtension(entries[i].name)), i);
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    std::string why;
    auto bytes = ReadFile(path, kMaxBundleBytes);
    if (!bytes) {
        // The read has already failed; the existence test only chooses the message.
        why = FileExists(path) ? "unreadable or too large" : "missing";
        if (error) *error = why;
        return nullptr;
    }
    return LoadFromMemory(std::string(FileNameOf(path)), std::move(*bytes), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string name, std::string bytes, std::string* error) {
    std::string why;
    auto archive = BundleArchive::FromFileBytes(std::move(bytes), why);
    if (!archive) {
        if (error) *error = "corrupt: " + why;
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(*archive)));
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : m_archive.entries()) names.push_back(e.name);
    return names;
}

// The pointer refers into the archive's entries, so it is good only while the bundle lives. An
// empty name is refused up front because an entry named like ".bytes" has an empty bare name and
// would match it.
const BundleArchive::Entry* AssetBundle::Lookup(std::string_view assetName) const {
    if (assetName.empty()) return nullptr;
    if (const auto* exact = m_archive.Find(assetName)) return exact;
    const std::string lower = AsciiLower(assetName);
    const auto& entries = m_archive.entries();
    // Goes from the most specific name to the least: "mainview.prefab" is found by file name,
    // "mainview" only in the last map.
    for (const auto* map : {&m_lowerPath, &m_fileName, &m_bareName}) {
        const auto it = map->find(lower);
        if (it != map->end()) return &entries[it->second];
    }
    return nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName) {
    const BundleArchive::Entry* entry = Lookup(assetName);
    if (entry == nullptr) return nullptr;
    // The key is the entry, not the requested text, so different spellings of one name share one
    // decoded asset. A failed decode is not cached and is tried again on the next request.
    if (auto it = m_cache.find(entry); it != m_cache.end()) return it->second;
    std::string error;
    auto asset = DecodeAsset(*entry, m_archive.Bytes(*entry), error);
    if (!asset) {
        Log::Error("AssetBundle " + m_name + ": " + AssetKindName(entry->kind) + " '" + entry->name +
                   "' does not decode: " + error);
        return nullptr;
    }
    m_cache.emplace(entry, asset);
    return asset;
}

std::optional<std::string> AssetBundle::GetText(std::string_view assetName) const {
    const BundleArchive::Entry* entry = Lookup(assetName);
    if (entry == nullptr) return std::nullopt;
    return std::string(m_archive.Bytes(*entry));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::Start(std::string path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The queued action holds a reference to the request, which keeps it alive even if the caller
    // drops it. The bundle and error are set before Complete, so a routine that waits finds them
    // filled in.
    MainThreadQueue::Enqueue([request, path = std::move(path)] {
        request->m_bundle = AssetBundle::LoadFromFile(path, &request->m_error);
        request->Complete();
    });
    return request;
}

} // namespace plat
