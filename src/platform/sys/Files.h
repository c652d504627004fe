#pragma once
// File helpers: whole-file reads with a size cap, appends, and atomic writes (temporary file in the same folder,
// rename), so a reader sees either the old file or the new one, never half of either. An atomic write survives the
// process being killed as soon as it returns; the sync to the disk, which makes it survive a power cut too, follows
// on a thread of its own within half a second (FlushFileSyncs waits for it).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Who may read what the game writes: everything in the data folder holds player data and is its owner's alone
// (files 0600, folders 0700); build outputs meant for every user are shared (0644, 0755).
enum class FileAccess { OwnerOnly, Shared };

inline constexpr size_t kDefaultReadCap = 256u * 1024u * 1024u;

// The whole file; nullopt when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kDefaultReadCap);
// Writes `bytes` atomically, creating missing parent folders; false (and a log line) on any failure, in which
// case the old file, if any, is untouched. The first write into a folder sweeps its stale temporaries.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::OwnerOnly);
// Waits until every atomic write made so far is synced to the disk (at the end of the game, and for tests).
void FlushFileSyncs();
// Appends `bytes` to the file, creating it (owner-only) when missing; "" on success, else the failure's reason. It logs
// nothing itself, so a log sink can use it.
std::string AppendToFile(const std::string& path, std::string_view bytes);
// Creates the folder and its missing parents (0700, or 0755 when shared); true when it exists afterwards.
bool EnsureDirectory(const std::string& path, FileAccess access = FileAccess::OwnerOnly);
bool FileExists(const std::string& path);
// Creates the file when missing (empty) and makes it readable and writable by its owner only, for files that hold
// credentials; false when it cannot.
bool MakePrivateFile(const std::string& path);
// Removes the temporary files that atomic writes of processes no longer running (killed between creating the
// temporary and renaming it) left in `folder`; answers how many went.
size_t SweepStaleTemporaries(const std::string& folder);
// Why `path` cannot serve as a store's file: "" when it is missing or a regular file this process may read and
// write; else the reason ("not a regular file", or the system's word for the refused open). Never blocks, also on
// a FIFO.
std::string StoreFileProblem(const std::string& path);
// Moves a store's file and its SQLite companions ("-wal", "-shm") aside as "<path>.corrupt-<n>" (n one past the
// highest there) and drops all but the newest `keep` of those; `movedTo` names the new one. False when it cannot.
bool MoveAsideAsCorrupt(const std::string& path, std::string& movedTo, int keep = 5);
// Moves `path` aside as `path + suffix + ".1"` for inspection, the older copies moving up to ".2" ... and the one
// past `keep` dropped, so a later bad file never overwrites an earlier one's evidence; false when it cannot.
bool MoveAsideNumbered(const std::string& path, const std::string& suffix, int keep);

} // namespace plat
