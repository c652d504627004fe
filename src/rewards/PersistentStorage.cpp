/*
 * Stores typed values as small JSON files and loads them back, with the default value standing in
 * for whatever cannot be used. Saving wraps the encoded value in an object with a kind tag;
 * loading checks that tag before decoding, so a file written for one type is not read as another.
 * The Encode and Decode overloads pick the format from the type, and both directions derive the
 * file from the key alone.
 */
#include "rewards/PersistentStorage.h"

#include "rewards/RecordJson.h"
#include "rewards/Util.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Oriel {

namespace {

using json = nlohmann::json;

// Stored files are small; anything larger is not ours.
constexpr size_t kMaxStoredBytes = 8u * 1024u * 1024u;

// Left undefined for other types, so storing an unlisted one fails to compile. The names are part
// of the stored format: after a rename, existing files would count as another kind and be set
// aside. For the two lists the name is also in the key, so a rename would look for a different
// file.
template <typename T> struct Kind;
template <> struct Kind<BalanceList> { static constexpr const char* name = "BalanceInfoList"; };
template <> struct Kind<StatementList> { static constexpr const char* name = "StatementInfoList"; };
template <> struct Kind<ModuleInfo> { static constexpr const char* name = "ModuleInfo"; };
template <> struct Kind<int> { static constexpr const char* name = "Int32"; };

template <typename Item> json EncodeList(const std::vector<Item>& list) {
    json a = json::array();
    for (const auto& item : list) a.push_back(ToJson(item));
    return a;
}

json Encode(const BalanceList& v) {
    return EncodeList(v);
}
json Encode(const StatementList& v) {
    return EncodeList(v);
}
json Encode(const ModuleInfo& v) {
    return ToJson(v);
}
json Encode(int v) {
    return v;
}

// One bad item fails the whole list. `out` may then hold the items before it, which is why Load
// returns a fresh T{} instead of the partly decoded value.
template <typename Item> bool DecodeList(const json& j, std::vector<Item>& out, std::string& error) {
    if (!j.is_array()) {
        error = "not a list";
        return false;
    }
    out.clear();
    for (const auto& e : j) {
        Item item;
        if (!FromJson(e, item, error)) return false;
        out.push_back(std::move(item));
    }
    return true;
}

bool Decode(const json& j, BalanceList& out, std::string& error) {
    return DecodeList(j, out, error);
}
bool Decode(const json& j, StatementList& out, std::string& error) {
    return DecodeList(j, out, error);
}
bool Decode(const json& j, ModuleInfo& out, std::string& error) {
    return FromJson(j, out, error);
}
bool Decode(const json& j, int& out, std::string& error) {
    // The range is tested on the 64-bit value, before narrowing to int. A number written with a
    // fraction, such as 3.0, is refused too.
    if (!j.is_number_integer() || j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX) {
        error = "not an integer";
        return false;
    }
    out = j.get<int>();
    return true;
}

// Unreadable files kept for inspection, newest first (".bad.1"), instead of letting the next save overwrite them.
constexpr int kKeptBadCopies = 5;

void SetAside(const std::string& path) {
    if (!plat::MoveAsideNumbered(path, ".bad", kKeptBadCopies))
        plat::Log::Error("PersistentStorage: could not set an unreadable file aside");
}

} // namespace

std::string PersistentStorage::FilePath(const std::string& key) {
    // Hashing gives a name of fixed length with only hexadecimal digits, so a key may hold
    // characters that a file name cannot.
    return plat::Paths::PersistentDataPath() + "/oriel-" + Util::Md5Hex(key) + ".json";
}

template <typename T> std::string PersistentStorage::KeyOf() {
    return std::string("Oriel.") + Kind<T>::name;
}

template <typename T> T PersistentStorage::Load(const std::string& key) {
    const std::string path = FilePath(key);
    // A missing file is the normal first-run case, so it gives the default without an error line
    // or a set-aside copy; an empty file is treated the same way below.
    if (!plat::FileExists(path)) return T{};
    const auto bytes = plat::ReadFile(path, kMaxStoredBytes);
    std::string error;
    if (!bytes) {
        error = "cannot be read";
    } else if (bytes->empty()) {
        return T{};
    } else {
        // With exceptions turned off, malformed text yields a discarded value, which the first
        // test catches. The later tests build on each other: `find` needs an object, and reading
        // "value" from a const document needs the member to exist.
        const json doc = json::parse(*bytes, nullptr, false);
        T value{};
        if (doc.is_discarded() || !doc.is_object()) {
            error = "not a stored value";
        } else if (const auto kind = doc.find("kind"); kind == doc.end() || *kind != Kind<T>::name) {
            error = "holds another kind of value";
        } else if (!doc.contains("value")) {
            error = "has no value";
        } else if (Decode(doc["value"], value, error)) {
            return value;
        }
    }
    plat::Log::Error("PersistentStorage: the stored value of \"" + key + "\" " + error + "; using the default");
    // Moved away before the default is returned, because the caller's next save writes to this
    // same path.
    SetAside(path);
    return T{};
}

template <typename T> bool PersistentStorage::Save(const std::string& key, const T& value) {
    const json doc = {{"kind", Kind<T>::name}, {"value", Encode(value)}};
    // Texts come from game code and may hold bytes that are not UTF-8; they are stored replaced, never thrown over.
    const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    if (plat::WriteFileAtomic(FilePath(key), text)) return true;
    plat::Log::Error("PersistentStorage: could not store \"" + key + "\"");
    return false;
}

// The template bodies are in this source, so each supported type has to be instantiated here or
// its callers will not link. A new type needs a Kind, an Encode, a Decode and these lines. KeyOf
// exists for the two lists only, so the forms without a key work for them alone.
template BalanceList PersistentStorage::Load<BalanceList>(const std::string&);
template StatementList PersistentStorage::Load<StatementList>(const std::string&);
template ModuleInfo PersistentStorage::Load<ModuleInfo>(const std::string&);
template int PersistentStorage::Load<int>(const std::string&);
template bool PersistentStorage::Save<BalanceList>(const std::string&, const BalanceList&);
template bool PersistentStorage::Save<StatementList>(const std::string&, const StatementList&);
template bool PersistentStorage::Save<ModuleInfo>(const std::string&, const ModuleInfo&);
template bool PersistentStorage::Save<int>(const std::string&, const int&);
template std::string PersistentStorage::KeyOf<BalanceList>();
template std::string PersistentStorage::KeyOf<StatementList>();

} // namespace Oriel
