#pragma once
// SqliteFile: what a store's SQLite file is before a store opens it (missing, empty, sound, unusable, refused,
// unavailable for the moment), and SQLite's failures worded for the player's log (a full disk says so).

#include <string>

struct sqlite3;

namespace plat {

enum class SqliteFileState {
    Missing,     // nothing there: a new store
    Empty,       // a file of no bytes: a new store too
    Sound,       // a database that passes the quick check
    Unusable,    // not SQLite, damaged, or not a database SQLite can read
    Refused,     // not a regular file, or one this process may not open (permissions)
    Unavailable, // a passing condition (locked, out of memory or disk, an I/O error): nothing to conclude
};

struct SqliteFileCheck {
    SqliteFileState state = SqliteFileState::Missing;
    std::string reason; // for the log; empty when Missing, Empty or Sound
};

// Reads the file at `path` through SQLite (opening it read-write, as the store will, so a log beside it is
// replayed) and checks every page; creates nothing and never blocks on a FIFO.
SqliteFileCheck CheckSqliteFile(const std::string& path);

// "" when the first bytes of the file at `path` are an SQLite header or the file is empty or missing, else why
// not. Checked before SQLite sees a file, which would otherwise tidy away a log lying beside a file of another kind.
std::string SqliteHeaderProblem(const std::string& path);

// True for the result codes of a passing condition of the machine rather than of the file.
bool IsTransientSqliteCode(int rc);

// The last failure on `db` for a log line: SQLite's message, or "the disk is full" when the disk ran out of space
// (SQLite words some of those as an I/O error).
std::string SqliteErrorText(sqlite3* db);

} // namespace plat
