#pragma once
// The bundle file format. A bundle file is a 128-byte leading block that readers skip unread, followed by an
// indexed archive of named assets:
//
//   offset  size  field (little-endian)
//   0       4     magic "TBAR"
//   4       4     format version (1)
//   8       4     number of entries
//   12      4     size in bytes of the index that follows the header
//   16      ...   index: per entry kind (1 byte), name length (2 bytes), name (UTF-8), offset (8), size (8)
//   ...     ...   asset bytes; offsets count from the start of the archive (byte 128 of the file)
//
// Bundles are our own build output, but a reader never trusts them: every length, offset and size is checked
// against the bytes at hand before anything is read, and a file that fails a check is reported as corrupt.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

inline constexpr size_t kBundleLeadingBlockSize = 128;
inline constexpr uint32_t kBundleFormatVersion = 1;
// Limits a reader enforces, far above what the game packs, so a damaged count cannot make it allocate wildly.
inline constexpr uint32_t kBundleMaxEntries = 1u << 20;
inline constexpr size_t kBundleMaxNameLength = 1024;

// What an archived asset holds; decides how the loader turns its bytes into an asset.
enum class AssetKind : uint8_t {
    Text = 0,        // plain text or binary (XML tables, ".bytes" files)
    Template = 1,    // a JSON scene template
    SpriteAtlas = 2, // a JSON list of sprites
    AudioClip = 3,   // a JSON audio clip descriptor
    AudioMixer = 4,  // a JSON audio mixer descriptor
};
const char* AssetKindName(AssetKind kind);
// The kind packed for a file name, from its extension.
AssetKind AssetKindForFileName(std::string_view fileName);

// Builds one bundle file in memory.
class BundleWriter {
public:
    // Adds an asset; false (nothing added) for an empty or over-long name or a name already added.
    bool Add(std::string name, AssetKind kind, std::string bytes);
    size_t size() const { return m_entries.size(); }
    // The whole file: leading block, header, index, data (entries in the order added).
    std::string Finish() const;

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::string bytes;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_byName;
};

// The index of one bundle over its bytes, checked when parsed. Immutable; copies share the bytes.
class BundleArchive {
public:
    struct Entry {
        std::string name;
        AssetKind kind;
        uint64_t offset; // from the start of the archive
        uint64_t size;
    };

    // Parses a whole bundle file (leading block included); nullopt with `error` set when it is short or corrupt.
    static std::optional<BundleArchive> FromFileBytes(std::string bytes, std::string& error);

    const std::vector<Entry>& entries() const { return m_entries; }
    // The entry named exactly `name`, or null.
    const Entry* Find(std::string_view name) const;
    // The bytes of an entry of this archive.
    std::string_view Bytes(const Entry& entry) const;

private:
    std::shared_ptr<const std::string> m_file;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_byName;
};

} // namespace plat
