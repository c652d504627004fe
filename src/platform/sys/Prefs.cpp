// Prefs on SQLite. Every value lives in one table (key, type, value); the whole table is also kept in memory, so
// reads never touch the disk and cannot fail half-way through a frame. A write goes to the database first and
// reaches the memory copy only once it is committed.
//
// What a returned write promises: the commit is in the write-ahead log, in the operating system's hands, so it
// survives the game being killed at any moment after the call. The call itself never waits for the disk
// (synchronous=NORMAL: a commit writes the log without syncing it). The disk catches up on a thread of this
// store: within kCheckpointDelay of a write (at once after Save) it syncs the log, and from then on the write
// also survives a power cut or a crash of the system. The same thread folds a long log into the database, and
// closing the store folds in the rest.

#include "platform/sys/Prefs.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/SqliteFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

// Stored type tags; they are part of the file format.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

constexpr int kBusyTimeoutMs = 2000;
// How long the log-folding thread gathers writes before it syncs them (the bound on how long a write may wait
// for the disk), and how large a folded-in log file may stay on disk.
constexpr auto kCheckpointDelay = std::chrono::milliseconds(500);
constexpr int kLogSizeLimitBytes = 4 << 20;
// The log is folded into the database once it holds this many pages (4 MB of 4 KB pages).
constexpr int kFoldLogPages = 1000;
// Unusable files moved aside that are kept for inspection; older ones go.
constexpr int kCorruptCopiesKept = 5;

struct Stmt {
    sqlite3_stmt* handle = nullptr;
    ~Stmt() { sqlite3_finalize(handle); }
};

// Runs a statement after binding and resets it, whatever happens, so it is ready for the next call.
class StepGuard {
public:
    explicit StepGuard(sqlite3_stmt* s) : m_s(s) {}
    ~StepGuard() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }

private:
    sqlite3_stmt* m_s;
};

// Why an open failed: a file we cannot use (moved aside and replaced), or a passing condition of the machine
// (locked by another process, out of memory or disk, an I/O error), where moving a possibly good file away would
// lose data.
enum class OpenFailure { None, BadFile, Transient };

OpenFailure Classify(int rc) {
    if ((rc & 0xFF) == SQLITE_OK) return OpenFailure::None;
    return IsTransientSqliteCode(rc) ? OpenFailure::Transient : OpenFailure::BadFile;
}

class SqlitePrefs final : public Prefs {
public:
    // A store with no database keeps its values in memory only.
    SqlitePrefs() = default;

    ~SqlitePrefs() override { Close(); }

    // Opens (or creates) the database at `path` and loads it. On failure the store is left closed.
    OpenFailure Open(const std::string& path, std::string& error);

    int GetInt(std::string_view key, int defaultValue) const override {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return defaultValue;
        const int* v = std::get_if<int>(&it->second);
        return v != nullptr ? *v : defaultValue;
    }

    float GetFloat(std::string_view key, float defaultValue) const override {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return defaultValue;
        const float* v = std::get_if<float>(&it->second);
        return v != nullptr ? *v : defaultValue;
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return std::string(defaultValue);
        const std::string* v = std::get_if<std::string>(&it->second);
        return v != nullptr ? *v : std::string(defaultValue);
    }

    bool SetInt(std::string_view key, int value) override { return Set(key, Value(value)); }
    bool SetFloat(std::string_view key, float value) override { return Set(key, Value(value)); }
    bool SetString(std::string_view key, std::string_view value) override {
        return Set(key, Value(std::string(value)));
    }

    bool HasKey(std::string_view key) const override {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_values.find(key) != m_values.end();
    }

    bool DeleteKey(std::string_view key) override {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return true;
        if (m_db != nullptr) {
            StepGuard reset(m_delete.handle);
            sqlite3_bind_text(m_delete.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(m_delete.handle) != SQLITE_DONE) return Fail("delete a key");
            MarkWritten();
        }
        m_values.erase(it);
        return true;
    }

    bool DeleteAll() override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_db != nullptr) {
            StepGuard reset(m_deleteAll.handle);
            if (sqlite3_step(m_deleteAll.handle) != SQLITE_DONE) return Fail("delete all keys");
            MarkWritten();
        }
        m_values.clear();
        return true;
    }

    // A save point: the log-folding thread syncs what is written without waiting out its delay.
    bool Save() override {
        if (m_checkpointer) {
            {
                std::lock_guard<std::mutex> guard(m_foldLock);
                m_saveNow = true;
            }
            m_foldWake.notify_one();
        }
        return true;
    }

    std::vector<std::string> Keys() const override {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> keys;
        keys.reserve(m_values.size());
        for (const auto& [key, value] : m_values) keys.push_back(key);
        return keys;
    }

private:
    bool Set(std::string_view key, Value value);
    OpenFailure Load(std::string& error);
    bool Prepare(Stmt& stmt, const char* sql);
    void Close();
    void StartFolding();
    void StopFolding();
    void FoldLog(sqlite3* db);
    // Tells the log-folding thread that a commit is waiting for the disk.
    void MarkWritten() {
        {
            std::lock_guard<std::mutex> guard(m_foldLock);
            if (m_written) return;
            m_written = true;
        }
        m_foldWake.notify_one();
    }

    // Logs a failed write; the key is not logged, as keys can name personal records.
    bool Fail(const char* what) {
        Log::Error(std::string("Prefs: could not ") + what + " in " + m_path + ": " + SqliteErrorText(m_db));
        return false;
    }

    mutable std::mutex m_lock;
    std::map<std::string, Value, std::less<>> m_values;
    std::string m_path;
    sqlite3* m_db = nullptr;
    bool m_isNew = false; // the file held no store when it was opened
    Stmt m_upsert;
    Stmt m_delete;
    Stmt m_deleteAll;

    // The log-folding thread and what it waits for.
    std::unique_ptr<std::thread> m_checkpointer;
    std::atomic<int> m_logPages{0}; // frames in the log after the last commit
    pid_t m_owner = 0;              // the process that started the thread (a forked child must not join it)
    std::mutex m_foldLock;
    std::condition_variable m_foldWake;
    bool m_written = false;
    bool m_saveNow = false;
    bool m_stopFolding = false;
};

bool SqlitePrefs::Prepare(Stmt& stmt, const char* sql) {
    return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt.handle, nullptr) == SQLITE_OK;
}

void SqlitePrefs::StartFolding() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Log::Error("Prefs: no connection to fold the log of " + m_path + " in; it is folded in when the game ends");
        sqlite3_close(db);
        return;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);
    // The checkpoint syncs with this connection's setting; and only a connection that has read the database knows
    // its log, so it reads once before its first checkpoint.
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL; SELECT 1 FROM sqlite_master LIMIT 1;", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        Log::Error("Prefs: cannot read " + m_path + " to fold its log in (" + SqliteErrorText(db) + ")");
        sqlite3_close(db);
        return;
    }
    m_owner = ::getpid();
    m_stopFolding = false;
    m_checkpointer = std::make_unique<std::thread>([this, db] { FoldLog(db); });
}

void SqlitePrefs::FoldLog(sqlite3* db) {
    // The log's own file, to sync it in place: a commit is durable once its frames in the log are on the disk. A
    // checkpoint (which folds the log into the database) is needed only to keep the log short; after one, the
    // next commit starts the log again and syncs its new header, so checkpoints are kept rare.
    const int logFd = ::open((m_path + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    std::string lastError;
    auto report = [&](const std::string& error) {
        if (!error.empty() && error != lastError) Log::Error("Prefs: cannot sync " + m_path + " to the disk: " + error);
        lastError = error;
    };
    std::unique_lock<std::mutex> lock(m_foldLock);
    for (;;) {
        m_foldWake.wait(lock, [&] { return m_stopFolding || m_written; });
        if (m_stopFolding) break;
        // The writes of the next moment (a won level's, a boot's) go to the disk together.
        m_foldWake.wait_for(lock, kCheckpointDelay, [&] { return m_stopFolding || m_saveNow; });
        m_written = false;
        m_saveNow = false;
        lock.unlock();
        if (logFd < 0 || m_logPages.load() >= kFoldLogPages) {
            // Passive: never holds up the game's writes; what a write appends meanwhile waits for the next round.
            const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            report(rc == SQLITE_OK || (rc & 0xFF) == SQLITE_BUSY ? std::string() : SqliteErrorText(db));
        } else if (::fdatasync(logFd) != 0) {
            const int err = errno;
            report(err == ENOSPC || err == EDQUOT ? "the disk is full" : std::strerror(err));
        } else {
            report(std::string());
        }
        lock.lock();
    }
    lock.unlock();
    if (logFd >= 0) ::close(logFd);
    sqlite3_close(db);
}

void SqlitePrefs::StopFolding() {
    if (!m_checkpointer) return;
    if (::getpid() != m_owner) {
        // A forked child holds a copy of the thread's handle but not the thread: it is left alone.
        (void)m_checkpointer.release();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_foldLock);
        m_stopFolding = true;
    }
    m_foldWake.notify_one();
    m_checkpointer->join();
    m_checkpointer.reset();
}

void SqlitePrefs::Close() {
    StopFolding();
    for (Stmt* s : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(s->handle);
        s->handle = nullptr;
    }
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

OpenFailure SqlitePrefs::Open(const std::string& path, std::string& error) {
    m_path = path;
    // A file that is plainly no database is refused before SQLite opens it: SQLite would otherwise tidy away a
    // write-ahead log lying next to it, and that log is part of what we keep when moving the file aside.
    if (std::string problem = SqliteHeaderProblem(path); !problem.empty()) {
        error = std::move(problem);
        return OpenFailure::BadFile;
    }
    // The preferences hold the device id: readable by the owner only (SQLite gives its journals the same mode).
    if (!MakePrivateFile(path)) Log::Warning("Prefs: cannot make " + path + " private to its owner");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    auto fail = [&](int code) {
        error = m_db != nullptr ? SqliteErrorText(m_db) : sqlite3_errstr(code);
        Close();
        return Classify(code) == OpenFailure::None ? OpenFailure::BadFile : Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // Read and check everything before changing anything, so that a file we cannot use is moved aside exactly as
    // we found it.
    if (const OpenFailure f = Load(error); f != OpenFailure::None) {
        Close();
        return f;
    }
    // synchronous=NORMAL in WAL mode: a commit writes the log and returns; the folding thread syncs it (see the
    // top of this file). Checkpoints are that thread's alone, so none runs inside a write.
    // A new file takes the log mode and its table unsynced: until the first value is in it there is nothing to lose.
    const std::string setup =
        std::string(m_isNew ? "PRAGMA synchronous=OFF;" : "") +
        "PRAGMA journal_mode=WAL;"
        "PRAGMA wal_autocheckpoint=0;"
        "PRAGMA journal_size_limit=" +
        std::to_string(kLogSizeLimitBytes) +
        ";"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "PRAGMA synchronous=NORMAL;";
    rc = sqlite3_exec(m_db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!Prepare(m_upsert, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !Prepare(m_delete, "DELETE FROM prefs WHERE key = ?1") || !Prepare(m_deleteAll, "DELETE FROM prefs")) {
        return fail(sqlite3_errcode(m_db));
    }
    sqlite3_wal_hook(
        m_db,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqlitePrefs*>(self)->m_logPages.store(pages);
            return SQLITE_OK;
        },
        this);
    StartFolding();
    return OpenFailure::None;
}

// Reads every row; also proves that the file is a sound database (the quick check walks every page).
OpenFailure SqlitePrefs::Load(std::string& error) {
    // A failed call: the engine's own code says whether the file is bad or the moment is.
    auto failed = [&]() {
        error = SqliteErrorText(m_db);
        const OpenFailure f = Classify(sqlite3_errcode(m_db));
        return f == OpenFailure::None ? OpenFailure::BadFile : f;
    };
    {
        Stmt check;
        if (!Prepare(check, "PRAGMA quick_check")) return failed();
        const int rc = sqlite3_step(check.handle);
        if (rc != SQLITE_ROW) return failed();
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
        if (text == nullptr || std::string_view(text) != "ok") {
            error = text != nullptr ? text : "integrity check failed";
            return OpenFailure::BadFile;
        }
    }
    {
        Stmt exists;
        if (!Prepare(exists, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'")) return failed();
        const int rc = sqlite3_step(exists.handle);
        if (rc == SQLITE_DONE) {
            m_isNew = true; // a new database
            return OpenFailure::None;
        }
        if (rc != SQLITE_ROW) return failed();
    }
    Stmt all;
    if (!Prepare(all, "SELECT key, type, value FROM prefs")) return failed(); // another program's table
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(all.handle)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.handle, 0));
        if (k == nullptr) {
            ++skipped;
            continue;
        }
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(all.handle, 0)));
        const int type = sqlite3_column_int(all.handle, 1);
        const int storage = sqlite3_column_type(all.handle, 2);
        if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(all.handle, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            m_values.emplace(std::move(key), Value(static_cast<int>(v)));
        } else if (type == static_cast<int>(ValueType::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            const float v = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                   : static_cast<float>(sqlite3_column_double(all.handle, 2));
            m_values.emplace(std::move(key), Value(v));
        } else if (type == static_cast<int>(ValueType::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(all.handle, 2));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(all.handle, 2));
            m_values.emplace(std::move(key), Value(std::string(bytes != nullptr ? bytes : "", size)));
        } else {
            ++skipped; // left in the file untouched; a later write of the key replaces it
        }
    }
    if (rc != SQLITE_DONE) {
        m_values.clear();
        return failed();
    }
    if (skipped > 0) {
        Log::Warning("Prefs: skipped " + std::to_string(skipped) + " unreadable entries in " + m_path);
    }
    return OpenFailure::None;
}

bool SqlitePrefs::Set(std::string_view key, Value value) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_db != nullptr) {
        sqlite3_stmt* s = m_upsert.handle;
        StepGuard reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, static_cast<int>(ValueType::String));
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (sqlite3_step(s) != SQLITE_DONE) return Fail("store a value");
        MarkWritten();
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return true;
}

} // namespace

std::unique_ptr<Prefs> Prefs::OpenFile(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !EnsureDirectory(parent.string())) {
        Log::Error("Prefs: cannot create the folder of " + path);
        return nullptr;
    }
    // A file we may not open is not a bad file: the player's progress may be in it. Nothing is touched then, and
    // anything but a regular file (a FIFO would hang the read) is refused the same way.
    if (const std::string problem = StoreFileProblem(path); !problem.empty()) {
        Log::Error("Prefs: cannot open " + path + " (" + problem + "); the file is left as it is");
        return nullptr;
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    auto prefs = std::make_unique<SqlitePrefs>();
    std::string error;
    const OpenFailure failure = prefs->Open(path, error);
    if (failure == OpenFailure::None) return prefs;
    if (!existed) {
        Log::Error("Prefs: cannot create " + path + " (" + error + ")");
        return nullptr;
    }
    if (failure == OpenFailure::Transient) {
        Log::Error("Prefs: cannot open " + path + " now (" + error + "); the file is left as it is");
        return nullptr;
    }
    std::string movedTo;
    if (!MoveAsideAsCorrupt(path, movedTo, kCorruptCopiesKept)) {
        Log::Error("Prefs: " + path + " is unusable (" + error + ") and could not be moved aside");
        return nullptr;
    }
    Log::Error("Prefs: " + path + " is unusable (" + error + "); moved to " + movedTo + ", starting afresh");
    prefs = std::make_unique<SqlitePrefs>();
    if (prefs->Open(path, error) != OpenFailure::None) {
        Log::Error("Prefs: cannot create a new database at " + path + " (" + error + ")");
        return nullptr;
    }
    return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    return std::make_unique<SqlitePrefs>();
}

namespace {

struct Installed {
    std::mutex lock;
    std::unique_ptr<Prefs> prefs;
};

Installed& GetInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

Prefs& Prefs::Current() {
    auto& installed = GetInstalled();
    std::lock_guard<std::mutex> guard(installed.lock);
    if (!installed.prefs) installed.prefs = InMemory();
    return *installed.prefs;
}

void Prefs::Install(std::unique_ptr<Prefs> prefs) {
    auto& installed = GetInstalled();
    std::lock_guard<std::mutex> guard(installed.lock);
    installed.prefs = prefs ? std::move(prefs) : InMemory();
}

void Prefs::Reset() {
    Install(nullptr);
}

} // namespace plat
