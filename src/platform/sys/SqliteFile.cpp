/*
 * Classifies a database file in steps from cheap to costly: existence, file kind, size, header
 * bytes, then a real SQLite open with a quick check. The first step that settles the state
 * returns, so a file with foreign header bytes never reaches SQLite. The error helpers turn a
 * failure into a passing or lasting state and a log text.
 */
#include "platform/sys/SqliteFile.h"

#include "platform/sys/Files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace plat {

namespace {

bool DiskIsFull(int rc, int systemErrno) {
    return (rc & 0xFF) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT;
}

} // namespace

bool IsTransientSqliteCode(int rc) {
    // Extended codes keep their primary code in the low byte: SQLITE_IOERR_WRITE is 778 (0x30A),
    // and masking gives 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

std::string SqliteErrorText(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    const int rc = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    if (DiskIsFull(rc, sqlite3_system_errno(db))) return "the disk is full (" + message + ")";
    return message;
}

std::string SqliteHeaderProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[100];
    in.read(head, sizeof head);
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    // Nothing read also covers a file that could not be opened, so an empty answer does not prove
    // the file readable.
    if (got == 0) return std::string();
    // The explicit length keeps the terminating NUL, which is part of the 16-byte magic.
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (got < sizeof head || std::string_view(head, kMagic.size()) != kMagic) return "not an SQLite database";
    return std::string();
}

SqliteFileCheck CheckSqliteFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return {SqliteFileState::Missing, {}};
    // Must come before the header read, since merely opening a FIFO could block.
    if (std::string problem = StoreFileProblem(path); !problem.empty())
        return {SqliteFileState::Refused, std::move(problem)};
    if (std::filesystem::file_size(path, ec) == 0 && !ec) return {SqliteFileState::Empty, {}};
    if (std::string problem = SqliteHeaderProblem(path); !problem.empty())
        return {SqliteFileState::Unusable, std::move(problem)};

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteFileCheck result{SqliteFileState::Sound, {}};
    auto failed = [&](int code) {
        result.reason = SqliteErrorText(db);
        result.state = IsTransientSqliteCode(code) ? SqliteFileState::Unavailable : SqliteFileState::Unusable;
    };
    if (rc != SQLITE_OK) {
        failed(rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        // A sound database yields the single row "ok"; otherwise the first row already describes a
        // problem, so one step is enough.
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (text == nullptr || std::string_view(text) != "ok") {
                result.state = SqliteFileState::Unusable;
                result.reason = text != nullptr ? text : "the integrity check failed";
            }
        } else {
            failed(rc);
        }
        sqlite3_finalize(check);
    }
    // A failed open can still leave a handle, which holds the error text and must be closed too.
    sqlite3_close_v2(db);
    return result;
}

} // namespace plat
