/*
 * Keeps pending rows in one encrypted text file. Save goes through ToJsonText and Encode, Load
 * through Decode and FromJsonText, and both derive the key from the configured server URL, so a
 * file has to be read under the URL it was written with. A bad row is skipped and counted, while a
 * file that does not decode as a whole is moved aside and Load starts empty.
 */
#include "sdk/device/BIPendingFile.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/TWConfig.h"

#include <limits>

namespace Tarnwick::BIPendingFile {

namespace {

std::string KeyUrl(std::string_view url) {
    return url.empty() ? TWConfig::Instance().serverUrl : std::string(url);
}

} // namespace

std::string ToJsonText(const std::vector<uploadData>& entries) {
    Json array = Json::array();
    for (const auto& e : entries) array.push_back(Json{{"logs", e.logs}, {"createDate", e.createDate}, {"times", e.times}});
    // Invalid UTF-8 in a row is replaced instead of throwing, so one bad row does not stop the
    // others from being written. No rows give "[]".
    return array.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::vector<uploadData>> FromJsonText(std::string_view text, int* skipped) {
    if (skipped) *skipped = 0;
    const Json j = WithinJsonDepth(text) ? Json::parse(text.begin(), text.end(), nullptr, false)
                                         : Json(Json::value_t::discarded);
    if (!j.is_array()) return std::nullopt;
    std::vector<uploadData> out;
    for (const auto& e : j) {
        // The order matters: presence and type are tested before a value is read, and the range of
        // times before it is narrowed to int. With times of 2, -1 and 3.0 in otherwise good rows,
        // the first is kept and skipped becomes 2.
        const bool good = e.is_object() && e.contains("logs") && e["logs"].is_string() &&
                          e["logs"].get_ref<const std::string&>().size() <= kMaxEntryLogsBytes &&
                          e.contains("createDate") && e["createDate"].is_string() && e.contains("times") &&
                          e["times"].is_number_integer() && e["times"].get<int64_t>() >= 0 &&
                          e["times"].get<int64_t>() <= std::numeric_limits<int>::max();
        if (!good) {
            if (skipped) ++*skipped;
            continue;
        }
        uploadData d;
        d.logs = e["logs"].get<std::string>();
        d.createDate = e["createDate"].get<std::string>();
        d.times = static_cast<int>(e["times"].get<int64_t>());
        out.push_back(std::move(d));
    }
    return out;
}

std::string Encode(const std::vector<uploadData>& entries, std::string_view url) {
    // The line end is outside the cipher text, and Decode strips it again. An empty cipher result
    // leaves just "\n", which Save looks for.
    return PayloadCipher::EntryData(ToJsonText(entries), KeyUrl(url), PayloadCipher::EntryType::AES) + "\n";
}

std::optional<std::vector<uploadData>> Decode(std::string_view content, std::string_view url, int* skipped) {
    if (skipped) *skipped = 0;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.remove_suffix(1);
    // An empty file, or one with line ends alone, means no rows and is not an error, unlike
    // nullopt.
    if (content.empty()) return std::vector<uploadData>{};
    bool ok = false;
    const auto [key, iv] = PayloadCipher::DeriveKeyMaterial(KeyUrl(url));
    const std::string plain = PayloadCipher::AesDecryptFromBase64(content, key, iv, &ok);
    if (!ok) return std::nullopt;
    return FromJsonText(plain, skipped);
}

bool Save(const std::string& path, const std::vector<uploadData>& entries) {
    const std::string content = Encode(entries, "");
    // With rows to keep, writing this would replace them with a file that reads as empty. Without
    // rows it may be written, since Decode reads it as an empty list.
    if (content == "\n" && !entries.empty()) {
        plat::Log::Error("BIReporter: the pending rows could not be encrypted; the file keeps its last state");
        return false;
    }
    if (!plat::WriteFileAtomic(path, content)) {
        plat::Log::Error("BIReporter: the pending file could not be written; it keeps its last state");
        return false;
    }
    return true;
}

std::vector<uploadData> Load(const std::string& path) {
    if (!plat::FileExists(path)) return {};
    auto content = plat::ReadFile(path, kMaxFileBytes);
    int skipped = 0;
    std::optional<std::vector<uploadData>> entries;
    if (content) entries = Decode(*content, "", &skipped);
    // Reached both when the file could not be read within the size limit and when its content did
    // not decode.
    if (!entries) {
        // Kept for inspection, the newest five of them, so a later bad file never overwrites an earlier one.
        std::string aside;
        const bool moved = plat::MoveAsideAsCorrupt(path, aside, 5);
        plat::Log::Error("BIReporter: the pending file does not read; " +
                         std::string(moved ? "moved aside as " + aside : "it could not be moved aside") +
                         "; starting with no pending rows");
        return {};
    }
    // Skipped rows are absent from the returned list, so saving that list removes them from the
    // file as well.
    if (skipped > 0) plat::Log::Warning("BIReporter: " + std::to_string(skipped) + " unreadable pending rows skipped");
    return *entries;
}

} // namespace Tarnwick::BIPendingFile
