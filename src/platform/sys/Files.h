#pragma once
// File helpers: whole-file reads with a size cap, appends, and atomic writes (temporary file in the same folder, fsync,
// rename, fsync of the folder), so a reader sees either the old file or the new one, never half of either.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr size_t kDefaultReadCap = 256u * 1024u * 1024u;

// The whole file; nullopt when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kDefaultReadCap);
// Writes `bytes` atomically, creating missing parent folders; false (and a log line) on any failure, in which
// case the old file, if any, is untouched. The first write into a folder sweeps its stale temporaries.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Appends `bytes` to the file, creating it when missing; "" on success, else the failure's reason. It logs
// nothing itself, so a log sink can use it.
std::string AppendToFile(const std::string& path, std::string_view bytes);
// Creates the folder and its parents; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);
bool FileExists(const std::string& path);
// Creates the file when missing (empty) and makes it readable and writable by its owner only, for files that hold
// credentials; false when it cannot.
bool MakePrivateFile(const std::string& path);
// Removes the temporary files that atomic writes of processes no longer running (killed between creating the
// temporary and renaming it) left in `folder`; answers how many went.
size_t SweepStaleTemporaries(const std::string& folder);
// Moves `path` aside as `path + suffix + ".1"` for inspection, the older copies moving up to ".2" ... and the one
// past `keep` dropped, so a later bad file never overwrites an earlier one's evidence; false when it cannot.
bool MoveAsideNumbered(const std::string& path, const std::string& suffix, int keep);

} // namespace plat
