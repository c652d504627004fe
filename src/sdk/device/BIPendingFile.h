#pragma once
// The pending file of the BI reporter: one line, the payload cipher's text of the compact JSON array of the rows
// waiting to be sent ({"logs", "createDate", "times"} each), then a line break. Written atomically; read without
// trusting it: size cap, entry checks, a bad entry skipped with a log line, an unreadable file reported.

#include "sdk/device/BIRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick::BIPendingFile {

inline constexpr size_t kMaxFileBytes = 64u << 20;
inline constexpr size_t kMaxEntryLogsBytes = 1u << 20;

// The plain JSON text of `entries`.
std::string ToJsonText(const std::vector<uploadData>& entries);
// The entries of a plain JSON text; nullopt when it is no JSON array. Entries that are no object with a text
// `logs` (at most kMaxEntryLogsBytes), a text `createDate` and an int `times` are skipped and counted.
std::optional<std::vector<uploadData>> FromJsonText(std::string_view text, int* skipped = nullptr);

// The whole file's content for `entries`, encrypted for `url` (empty: the configured server URL).
std::string Encode(const std::vector<uploadData>& entries, std::string_view url);
// The entries of a file's content; nullopt when it does not decrypt or read.
std::optional<std::vector<uploadData>> Decode(std::string_view content, std::string_view url, int* skipped = nullptr);

// Writes the file atomically; false (logged) on failure, the old file then stays.
bool Save(const std::string& path, const std::vector<uploadData>& entries);
// Reads the file: nullopt-free. A missing file gives no entries; an unreadable one is moved aside as
// "<path>.corrupt" (so nothing stored is overwritten unseen), logged, and gives no entries.
std::vector<uploadData> Load(const std::string& path);

} // namespace Tarnwick::BIPendingFile
