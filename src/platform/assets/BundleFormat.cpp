/*
 * Builds bundle files in memory and parses them back into a checked index. BundleWriter collects
 * assets in Add and lays out the whole file in Finish, whose field order and widths must stay in
 * step with BundleArchive::FromFileBytes. The parser reads the header, then walks the entries
 * through a Cursor confined to the index bytes, and gives up at the first mismatch. Find and Bytes
 * rely on those checks and do not repeat them. Stored offsets leave out the leading block, so
 * Bytes adds it back.
 */
#include "platform/assets/BundleFormat.h"

#include "platform/sys/AsciiCase.h"

#include <cstring>

namespace plat {

namespace {

constexpr char kMagic[4] = {'T', 'B', 'A', 'R'};
constexpr size_t kHeaderSize = 16;
// Must equal what Finish writes for an entry besides its name, 19 bytes. The parser uses it as a
// lower bound on the size of an entry.
constexpr size_t kFixedEntrySize = 1 + 2 + 8 + 8; // kind, name length, offset, size
constexpr char kLeadingText[] = "tapblast bundle";

// Shifting the bytes out, rather than copying memory, keeps the file little-endian on every host:
// 0x0102 is stored as 02 01.
void PutU16(std::string& out, uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads little-endian numbers from a bounded view; every read is checked against what is left.
class Cursor {
public:
    Cursor(std::string_view bytes) : m_bytes(bytes) {}
    size_t left() const { return m_bytes.size() - m_pos; }
    bool Read(void* out, size_t n) {
        // Comparing with left() avoids the sum m_pos + n, which could wrap. A failed read consumes
        // nothing and leaves `out` as it was.
        if (left() < n) return false;
        std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    template <class T> bool ReadUInt(T& out) {
        unsigned char raw[sizeof(T)];
        if (!Read(raw, sizeof(T))) return false;
        out = 0;
        // The cast widens the byte before the shift; without it the upper bytes of a 64-bit value
        // would be shifted past the width of int.
        for (size_t i = 0; i < sizeof(T); ++i) out |= static_cast<T>(raw[i]) << (8 * i);
        return true;
    }
    bool ReadString(std::string& out, size_t n) {
        if (left() < n) return false;
        out.assign(m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// Relies on the enum running without gaps from 0 to AudioMixer. A kind appended after that one
// must be named here, or archives holding it are refused.
bool KnownKind(uint8_t kind) {
    return kind <= static_cast<uint8_t>(AssetKind::AudioMixer);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test has to come first, because the subtraction would wrap for a name shorter than
    // the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Text:
        return "text";
    case AssetKind::Template:
        return "template";
    case AssetKind::SpriteAtlas:
        return "atlas";
    case AssetKind::AudioClip:
        return "audio clip";
    case AssetKind::AudioMixer:
        return "audio mixer";
    }
    return "unknown";
}

AssetKind AssetKindForFileName(std::string_view fileName) {
    // Lower-casing lets "Menu.PREFAB" match ".prefab". A name that matches no suffix, or has no
    // extension, falls through to Text.
    const std::string lower = AsciiLower(fileName);
    if (EndsWith(lower, ".prefab")) return AssetKind::Template;
    if (EndsWith(lower, ".spriteatlas")) return AssetKind::SpriteAtlas;
    if (EndsWith(lower, ".mixer")) return AssetKind::AudioMixer;
    if (EndsWith(lower, ".audio")) return AssetKind::AudioClip;
    return AssetKind::Text;
}

bool BundleWriter::Add(std::string name, AssetKind kind, std::string bytes) {
    if (name.empty() || name.size() > kBundleMaxNameLength) return false;
    if (m_byName.count(name) != 0) return false;
    // The map takes a copy of the name before the next line moves it away, and size() is still the
    // position the new entry will get.
    m_byName.emplace(name, m_entries.size());
    m_entries.push_back({std::move(name), kind, std::move(bytes)});
    return true;
}

std::string BundleWriter::Finish() const {
    // The index size must be known before the first entry is written, since every stored offset
    // includes it. One asset "a" of 3 bytes gives an index of 19 + 1 = 20 and an offset of 16 + 20
    // = 36, which is byte 164 of a 167-byte file.
    size_t indexSize = 0;
    for (const auto& e : m_entries) indexSize += kFixedEntrySize + e.name.size();

    std::string out(kBundleLeadingBlockSize, '\0');
    std::memcpy(out.data(), kLeadingText, sizeof(kLeadingText) - 1);
    out.append(kMagic, sizeof(kMagic));
    PutU32(out, kBundleFormatVersion);
    PutU32(out, static_cast<uint32_t>(m_entries.size()));
    PutU32(out, static_cast<uint32_t>(indexSize));
    uint64_t offset = kHeaderSize + indexSize;
    for (const auto& e : m_entries) {
        out.push_back(static_cast<char>(e.kind));
        PutU16(out, static_cast<uint16_t>(e.name.size()));
        out += e.name;
        PutU64(out, offset);
        PutU64(out, e.bytes.size());
        offset += e.bytes.size();
    }
    // Must follow the same order as the index loop, where the offsets were summed.
    for (const auto& e : m_entries) out += e.bytes;
    return out;
}

std::optional<BundleArchive> BundleArchive::FromFileBytes(std::string bytes, std::string& error) {
    if (bytes.size() < kBundleLeadingBlockSize + kHeaderSize) {
        error = "file too short (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    // The bytes go behind the shared pointer before any view is taken, so moving the pointer into
    // the result later does not move what the views point at.
    auto file = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view archive = std::string_view(*file).substr(kBundleLeadingBlockSize);
    Cursor cur(archive);

    char magic[4];
    uint32_t version = 0, count = 0, indexSize = 0;
    // These four reads cannot fail, because the length check above guarantees a full header; that
    // is why their results are not tested.
    cur.Read(magic, 4);
    cur.ReadUInt(version);
    cur.ReadUInt(count);
    cur.ReadUInt(indexSize);
    if (std::memcmp(magic, kMagic, 4) != 0) {
        error = "not a bundle archive (bad magic)";
        return std::nullopt;
    }
    if (version != kBundleFormatVersion) {
        error = "unsupported format version " + std::to_string(version);
        return std::nullopt;
    }
    if (count > kBundleMaxEntries) {
        error = "entry count " + std::to_string(count) + " over the limit";
        return std::nullopt;
    }
    // Bounds the count by the index before anything is reserved for it; the widened product cannot
    // wrap. A count of 10 with an index of 100 bytes is refused, as 190 > 100.
    if (indexSize > cur.left() || static_cast<uint64_t>(count) * kFixedEntrySize > indexSize) {
        error = "index size " + std::to_string(indexSize) + " does not fit the file";
        return std::nullopt;
    }
    const uint64_t dataStart = kHeaderSize + static_cast<uint64_t>(indexSize);
    const uint64_t archiveSize = archive.size();
    Cursor index(archive.substr(kHeaderSize, indexSize));

    BundleArchive result;
    result.m_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint16_t nameLength = 0;
        Entry entry;
        // The conditions run in file order and stop at the first failure, so the name length is
        // checked before it is used to read the name.
        if (!index.ReadUInt(kind) || !index.ReadUInt(nameLength) || nameLength == 0 ||
            nameLength > kBundleMaxNameLength || !index.ReadString(entry.name, nameLength) ||
            !index.ReadUInt(entry.offset) || !index.ReadUInt(entry.size)) {
            error = "index entry " + std::to_string(i) + " is truncated or malformed";
            return std::nullopt;
        }
        if (!KnownKind(kind)) {
            error = "entry '" + entry.name + "' has unknown kind " + std::to_string(kind);
            return std::nullopt;
        }
        entry.kind = static_cast<AssetKind>(kind);
        // Written so that no sum can wrap: offset + size <= archiveSize.
        if (entry.offset < dataStart || entry.offset > archiveSize || entry.size > archiveSize - entry.offset) {
            error = "entry '" + entry.name + "' lies outside the file (offset " + std::to_string(entry.offset) +
                    ", size " + std::to_string(entry.size) + ", archive " + std::to_string(archiveSize) + ")";
            return std::nullopt;
        }
        if (result.m_byName.count(entry.name) != 0) {
            error = "entry '" + entry.name + "' appears twice";
            return std::nullopt;
        }
        result.m_byName.emplace(entry.name, result.m_entries.size());
        result.m_entries.push_back(std::move(entry));
    }
    // Leftover bytes mean that the count and the index size disagree, so the file is refused even
    // though each entry parsed.
    if (index.left() != 0) {
        error = "index has " + std::to_string(index.left()) + " bytes beyond its entries";
        return std::nullopt;
    }
    result.m_file = std::move(file);
    return result;
}

const BundleArchive::Entry* BundleArchive::Find(std::string_view name) const {
    // The map is keyed by std::string, so the view is copied for the lookup. The returned pointer
    // refers into m_entries and must not outlive this archive object.
    const auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}

std::string_view BundleArchive::Bytes(const Entry& entry) const {
    // The entry must come from this archive, since its range was checked against these bytes only.
    // The view stays valid while this archive or a copy of it holds the file.
    return std::string_view(*m_file).substr(kBundleLeadingBlockSize + entry.offset, entry.size);
}

} // namespace plat
