#include "BackendStore.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <utility>

#include <sys/random.h>

namespace tapblast::server {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    uk TEXT PRIMARY KEY, device_key TEXT UNIQUE NOT NULL, token TEXT NOT NULL, invite_code TEXT UNIQUE NOT NULL,
    created_at INTEGER NOT NULL, country TEXT NOT NULL, active_days INTEGER NOT NULL, last_day INTEGER NOT NULL,
    push_token TEXT NOT NULL DEFAULT '', af_id TEXT NOT NULL DEFAULT '', inviter TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS accounts_token ON accounts(token);
CREATE TABLE IF NOT EXISTS balances (uk TEXT NOT NULL, asset INTEGER NOT NULL, total REAL NOT NULL,
    PRIMARY KEY (uk, asset));
CREATE TABLE IF NOT EXISTS withdrawals (id INTEGER PRIMARY KEY AUTOINCREMENT, uk TEXT NOT NULL,
    asset INTEGER NOT NULL, method TEXT NOT NULL, account TEXT NOT NULL, withdraw_type INTEGER NOT NULL,
    total REAL NOT NULL, status INTEGER NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notifications (task_id TEXT PRIMARY KEY, uk TEXT NOT NULL, title TEXT NOT NULL,
    body TEXT NOT NULL, data TEXT NOT NULL, delay REAL NOT NULL, created_at INTEGER NOT NULL,
    cancelled INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS stats (id INTEGER PRIMARY KEY AUTOINCREMENT, db TEXT NOT NULL, tb TEXT NOT NULL,
    version INTEGER NOT NULL, logs TEXT NOT NULL, received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS anticheat (id INTEGER PRIMARY KEY AUTOINCREMENT, uk TEXT NOT NULL,
    payload TEXT NOT NULL, received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS stat_quota (quota_key TEXT NOT NULL, day INTEGER NOT NULL, rows INTEGER NOT NULL,
    PRIMARY KEY (quota_key, day));
CREATE TABLE IF NOT EXISTS once_replies (uk TEXT NOT NULL, request_id TEXT NOT NULL, sign TEXT NOT NULL,
    reply TEXT NOT NULL, at INTEGER NOT NULL, PRIMARY KEY (uk, request_id, sign));
CREATE INDEX IF NOT EXISTS once_replies_at ON once_replies(at);
)sql";

// One use of a kept prepared statement: bindings start at 1; reset and cleared at scope end.
class Stmt {
public:
    explicit Stmt(sqlite3_stmt* s) : m_s(s) {}
    ~Stmt() {
        if (m_s) {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(const std::string& v) {
        if (m_s) sqlite3_bind_text(m_s, ++m_at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Bind(int64_t v) {
        if (m_s) sqlite3_bind_int64(m_s, ++m_at, v);
        return *this;
    }
    Stmt& Bind(int v) { return Bind(static_cast<int64_t>(v)); }
    Stmt& Bind(double v) {
        if (m_s) sqlite3_bind_double(m_s, ++m_at, v);
        return *this;
    }
    Stmt& BindNull() {
        if (m_s) sqlite3_bind_null(m_s, ++m_at);
        return *this;
    }
    // True while a row is ready.
    bool Row() { return m_s && sqlite3_step(m_s) == SQLITE_ROW; }
    // Runs a statement that returns no rows; true when it completed.
    bool Run() { return m_s && sqlite3_step(m_s) == SQLITE_DONE; }
    std::string Text(int col) const {
        const auto* p = sqlite3_column_text(m_s, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(m_s, col)))
                 : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(m_s, col); }
    double Real(int col) const { return sqlite3_column_double(m_s, col); }

private:
    sqlite3_stmt* m_s = nullptr;
    int m_at = 0;
};

constexpr const char* kAccountColumns =
    "uk, token, invite_code, created_at, country, active_days, last_day, inviter FROM accounts";

Account ReadAccount(const Stmt& s) {
    Account a;
    a.uk = s.Text(0);
    a.token = s.Text(1);
    a.inviteCode = s.Text(2);
    a.createdAt = s.Int(3);
    a.country = s.Text(4);
    a.activeDays = static_cast<int>(s.Int(5));
    a.lastDay = s.Int(6);
    a.inviter = s.Text(7);
    return a;
}

int64_t DayOf(int64_t seconds) {
    return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
}

// Replies older than the longest window are swept after this many new ones.
constexpr int64_t kOnceSweepEvery = 1000;
constexpr int64_t kOnceKeepSeconds = 7 * 86400;
// Statistics rows and anti-fraud snapshots past their retention are swept after this many new ones (and at the
// first of a run, since the embedded backend lives for one game session).
constexpr int64_t kKeptLogSweepEvery = 500;
// Draws of a new account's key and invitation code before the login gives up.
constexpr int kMaxAccountDraws = 8;
// The write-ahead log: its file is cut back to this size once folded in; the checkpoint thread is woken when it
// holds this many pages, and a commit folds it in itself past the larger count (4 KB pages: 1 MB and 8 MB), so
// the close never has more than that to fold.
constexpr int64_t kLogSizeLimitBytes = 4 << 20;
constexpr int kCheckpointWakePages = 256;
constexpr int kCheckpointInlinePages = 2048;

} // namespace

bool SystemRandomBytes(unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(out + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& path, RandomBytes random) {
    std::unique_ptr<BackendStore> store(new BackendStore());
    store->m_random = random ? std::move(random) : RandomBytes(SystemRandomBytes);
    const bool inMemory = path == ":memory:";
    // SQLite gives its journal files the database's mode, so the whole store is closed to others.
    if (!inMemory && !plat::MakePrivateFile(path)) {
        plat::Log::Error("BackendStore: cannot create the database " + path);
        return nullptr;
    }

    if (sqlite3_open_v2(path.c_str(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        plat::Log::Error("BackendStore: cannot open the database " + path);
        return nullptr;
    }
    sqlite3_busy_timeout(store->m_db, 2000);
    bool fresh = false;
    if (!inMemory) {
        // The first statement reads the file: one that is no database stops here, reported once.
        if (!store->Exec("PRAGMA journal_mode=WAL;")) return nullptr;
        // A commit reaches the operating system before its reply is sent, so a killed process loses nothing
        // acknowledged; only a power cut can take the last commits. A database without tables holds nothing to
        // lose: it is given them without waiting for the disk (the log's first header and its folder entry would
        // be synced), and a power cut before the first checkpoint leaves a database that the next start builds
        // again.
        fresh = !store->HasTables();
        store->Exec(fresh ? "PRAGMA synchronous=OFF;" : "PRAGMA synchronous=NORMAL;");
        // Once the log has been folded in, the next write starts it again from its beginning and cuts the file
        // back to this size.
        store->Exec(("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimitBytes) + ";").c_str());
        // Checkpoints (the only step that waits for the disk) run on a thread of their own; each commit tells it
        // how long the log has grown, and only a log the thread has let run far past its size is folded in by
        // the committing call itself.
        sqlite3_wal_hook(store->m_db, &BackendStore::LogGrew, store.get());
    }
    if (!store->Exec(kSchema)) return nullptr;
    if (!store->EnsureStatRowIds()) return nullptr;
    if (fresh) store->Exec("PRAGMA synchronous=NORMAL;");
    if (!inMemory) store->m_checkpointer = std::thread([s = store.get(), path] { s->Checkpoints(path); });
    return store;
}

int BackendStore::LogGrew(void* self, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<BackendStore*>(self);
    if (pages >= kCheckpointInlinePages) {
        // The thread has fallen behind (a slow disk, a busy machine): this commit folds the whole log in itself,
        // after the thread's fold under way, so the log stays bounded however long the thread's syncs take. No
        // other reader holds a snapshot meanwhile (every call runs under m_lock), so nothing is left unfolded.
        std::lock_guard fold(store->m_foldLock);
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointWakePages) {
        store->m_checkpointWake.notify_one();
    }
    return SQLITE_OK;
}

void BackendStore::Checkpoints(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        plat::Log::Error("BackendStore: no checkpoint connection; the log is folded in by the calls themselves");
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 100);
    // A connection folds in only a log it has opened, and it opens the log when it first reads the database.
    char* error = nullptr;
    if (sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, &error) != SQLITE_OK) {
        plat::Log::Error(std::string("BackendStore: the checkpoint connection cannot read the database: ") +
                         (error ? error : "unknown error") + "; the log is folded in by the calls themselves");
        sqlite3_free(error);
        sqlite3_close(db);
        return;
    }
    std::unique_lock lock(m_checkpointLock);
    while (!m_stopCheckpoints) {
        m_checkpointWake.wait_for(lock, std::chrono::milliseconds(250));
        if (m_stopCheckpoints) break;
        lock.unlock();
        {
            // Passive: copies what no reader still needs and never holds up a writer.
            std::lock_guard fold(m_foldLock);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
    sqlite3_close(db);
}

BackendStore::~BackendStore() {
    if (m_checkpointer.joinable()) {
        {
            std::lock_guard guard(m_checkpointLock);
            m_stopCheckpoints = true;
        }
        m_checkpointWake.notify_all();
        m_checkpointer.join();
    }
    for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

bool BackendStore::HasTables() {
    sqlite3_stmt* statement = nullptr;
    bool any = true; // when it cannot tell, as for a store in use
    if (sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM sqlite_master;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        any = sqlite3_column_int64(statement, 0) > 0;
    sqlite3_finalize(statement);
    return any;
}

bool BackendStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        plat::Log::Error(std::string("BackendStore: ") + (error ? error : "statement failed"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool BackendStore::Step(const char* sql) {
    Stmt s(Prepared(sql));
    if (s.Run()) return true;
    plat::Log::Error(std::string("BackendStore: ") + sql + " failed: " + sqlite3_errmsg(m_db));
    return false;
}

sqlite3_stmt* BackendStore::Prepared(const std::string& sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        plat::Log::Error(std::string("BackendStore: cannot prepare a statement: ") + sqlite3_errmsg(m_db));
        return nullptr;
    }
    m_statements.emplace(sql, statement);
    return statement;
}

std::string BackendStore::RandomHexLocked(size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<unsigned char> bytes((length + 1) / 2);
    if (!m_random(bytes.data(), bytes.size())) {
        plat::Log::Error("BackendStore: the random source failed");
        return std::string();
    }
    std::string out;
    out.reserve(length);
    for (unsigned char b : bytes) {
        out.push_back(kHex[b >> 4]);
        if (out.size() < length) out.push_back(kHex[b & 15]);
    }
    return out;
}

std::string BackendStore::RandomCodeLocked(size_t length) {
    // 32 symbols divide 256, so every symbol is equally likely.
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::vector<unsigned char> bytes(length);
    if (!m_random(bytes.data(), bytes.size())) {
        plat::Log::Error("BackendStore: the random source failed");
        return std::string();
    }
    std::string out;
    for (unsigned char b : bytes) out.push_back(kAlphabet[b % 32]);
    return out;
}

std::string BackendStore::RandomHex(size_t length) {
    std::lock_guard guard(m_lock);
    return RandomHexLocked(length);
}

std::optional<Account> BackendStore::FindLocked(const char* column, const std::string& value) {
    Stmt s(Prepared(std::string("SELECT ") + kAccountColumns + " WHERE " + column + " = ?"));
    s.Bind(value);
    if (!s.Row()) return std::nullopt;
    return ReadAccount(s);
}

std::optional<Account> BackendStore::Login(const std::string& deviceKey, const std::string& country,
                                           int64_t nowSeconds) {
    // Group commit: the caller that finds no transaction under way writes every login waiting at that moment, its
    // own among them, in one; those that arrive meanwhile wait for the next. Each transaction costs about as much
    // for many logins as for one, so concurrent logins share it, and no reply leaves before its commit.
    PendingLogin mine{deviceKey, country, nowSeconds};
    std::unique_lock lock(m_loginLock);
    m_waitingLogins.push_back(&mine);
    while (!mine.done) {
        if (m_writingLogins) {
            m_loginsWritten.wait(lock);
            continue;
        }
        m_writingLogins = true;
        std::vector<PendingLogin*> batch;
        batch.swap(m_waitingLogins);
        lock.unlock();
        WriteLogins(batch);
        lock.lock();
        for (PendingLogin* p : batch) p->done = true;
        m_writingLogins = false;
        m_loginsWritten.notify_all();
    }
    return std::move(mine.result);
}

void BackendStore::WriteLogins(const std::vector<PendingLogin*>& batch) {
    std::lock_guard guard(m_lock);
    try {
        // One write transaction for the look-ups and the changes (no other writer between them).
        if (!Step("BEGIN IMMEDIATE")) return;
        for (PendingLogin* p : batch) {
            if (!Step("SAVEPOINT login")) continue;
            p->result = LoginLocked(p->deviceKey, p->country, p->now);
            if (p->result) p->result->balances = BalancesLocked(p->result->uk);
            if (!p->result) Step("ROLLBACK TO login");
            Step("RELEASE login");
        }
        if (!Step("COMMIT")) {
            Step("ROLLBACK");
            for (PendingLogin* p : batch) p->result.reset();
        }
    } catch (const std::exception& e) {
        // Out of memory and the like: nothing of this batch is answered as written.
        plat::Log::Error(std::string("BackendStore: logins failed: ") + e.what());
        if (sqlite3_get_autocommit(m_db) == 0) Step("ROLLBACK");
        for (PendingLogin* p : batch) p->result.reset();
    }
}

std::optional<Account> BackendStore::LoginLocked(const std::string& deviceKey, const std::string& country,
                                                 int64_t nowSeconds) {
    const int64_t today = DayOf(nowSeconds);
    auto account = FindLocked("device_key", deviceKey);
    // 128 bits: nothing about one token tells another.
    const std::string token = RandomHexLocked(32);
    if (token.empty()) return std::nullopt;
    if (!account) {
        Account a;
        // An invitation code has 30 bits: among thousands of accounts two draws meet now and then, so a drawn code
        // or key that an account already holds is drawn again.
        for (int draw = 0; draw < kMaxAccountDraws && a.uk.empty(); ++draw) {
            const std::string key = RandomHexLocked(15);
            const std::string code = RandomCodeLocked(6);
            if (key.empty() || code.empty()) return std::nullopt;
            Stmt taken(Prepared("SELECT 1 FROM accounts WHERE uk = ? OR invite_code = ?"));
            if (taken.Bind("u" + key).Bind(code).Row()) continue;
            a.uk = "u" + key;
            a.inviteCode = code;
        }
        if (a.uk.empty()) {
            plat::Log::Error("BackendStore: no free account key or invitation code; no account made");
            return std::nullopt;
        }
        a.token = token;
        a.createdAt = nowSeconds;
        a.country = country.empty() ? "US" : country;
        a.activeDays = 1;
        a.lastDay = today;
        Stmt s(Prepared("INSERT INTO accounts (uk, device_key, token, invite_code, created_at, country, active_days, "
                        "last_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        s.Bind(a.uk).Bind(deviceKey).Bind(a.token).Bind(a.inviteCode).Bind(a.createdAt).Bind(a.country);
        s.Bind(a.activeDays).Bind(a.lastDay);
        if (!s.Run()) {
            plat::Log::Error(std::string("BackendStore: cannot create an account: ") + sqlite3_errmsg(m_db));
            return std::nullopt;
        }
        return a;
    }
    account->token = token;
    if (today > account->lastDay) {
        ++account->activeDays;
        account->lastDay = today;
    }
    Stmt s(Prepared("UPDATE accounts SET token = ?, active_days = ?, last_day = ? WHERE uk = ?"));
    s.Bind(account->token).Bind(account->activeDays).Bind(account->lastDay).Bind(account->uk);
    if (!s.Run()) {
        plat::Log::Error(std::string("BackendStore: cannot renew a login: ") + sqlite3_errmsg(m_db));
        return std::nullopt;
    }
    return account;
}

std::optional<Account> BackendStore::FindByToken(const std::string& token) {
    if (token.empty()) return std::nullopt;
    std::lock_guard guard(m_lock);
    return FindLocked("token", token);
}

std::optional<Account> BackendStore::FindByUk(const std::string& uk) {
    if (uk.empty()) return std::nullopt;
    std::lock_guard guard(m_lock);
    return FindLocked("uk", uk);
}

bool BackendStore::SetPushToken(const std::string& uk, const std::string& token) {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("UPDATE accounts SET push_token = ? WHERE uk = ?"));
    return s.Bind(token).Bind(uk).Run();
}

bool BackendStore::SetAfId(const std::string& uk, const std::string& afId) {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("UPDATE accounts SET af_id = ? WHERE uk = ?"));
    return s.Bind(afId).Bind(uk).Run();
}

std::vector<std::pair<int, double>> BackendStore::Balances(const std::string& uk) {
    std::lock_guard guard(m_lock);
    return BalancesLocked(uk);
}

std::vector<std::pair<int, double>> BackendStore::BalancesLocked(const std::string& uk) {
    std::vector<std::pair<int, double>> out;
    Stmt s(Prepared("SELECT asset, total FROM balances WHERE uk = ? ORDER BY asset"));
    s.Bind(uk);
    while (s.Row()) out.emplace_back(static_cast<int>(s.Int(0)), s.Real(1));
    return out;
}

std::optional<double> BackendStore::BalanceLocked(const std::string& uk, int asset) {
    Stmt s(Prepared("SELECT total FROM balances WHERE uk = ? AND asset = ?"));
    s.Bind(uk).Bind(asset);
    if (s.Row()) return s.Real(0);
    return std::nullopt;
}

BackendStore::BalanceChange BackendStore::ChangeBalance(const std::string& uk, int asset, double delta,
                                                        const BalanceLimits& limits) {
    std::lock_guard guard(m_lock);
    const double total = BalanceLocked(uk, asset).value_or(0.0);
    const double next = total + delta;
    if (!std::isfinite(delta) || !std::isfinite(next)) return {BalanceResult::OverLimit, total};
    if (delta > 0.0 && (delta > limits.maxCredit || next > limits.maxBalance)) return {BalanceResult::OverLimit, total};
    if (next < 0.0) return {BalanceResult::Insufficient, total};
    Stmt s(Prepared("INSERT INTO balances (uk, asset, total) VALUES (?, ?, ?) "
                    "ON CONFLICT (uk, asset) DO UPDATE SET total = excluded.total"));
    if (!s.Bind(uk).Bind(asset).Bind(next).Run()) return {BalanceResult::Failed, total};
    return {BalanceResult::Done, next};
}

std::optional<double> BackendStore::AddBalance(const std::string& uk, int asset, double delta) {
    const BalanceChange change = ChangeBalance(uk, asset, delta, BalanceLimits{});
    if (change.result != BalanceResult::Done) return std::nullopt;
    return change.total;
}

std::optional<double> BackendStore::Withdraw(const std::string& uk, int asset, const std::string& method,
                                             const std::string& payeeAccount, int withdrawType, double total,
                                             int64_t now) {
    std::lock_guard guard(m_lock);
    if (!(total > 0.0) || !std::isfinite(total)) return std::nullopt;
    const double balance = BalanceLocked(uk, asset).value_or(0.0);
    if (!(balance >= total)) return std::nullopt;
    // A savepoint, so a withdrawal also runs inside RunOnce's transaction.
    if (!Step("SAVEPOINT withdraw")) return std::nullopt;
    bool ok = false;
    {
        Stmt update(Prepared("UPDATE balances SET total = ? WHERE uk = ? AND asset = ?"));
        Stmt insert(Prepared("INSERT INTO withdrawals (uk, asset, method, account, withdraw_type, total, status, "
                             "created_at) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
        ok = update.Bind(balance - total).Bind(uk).Bind(asset).Run() &&
             insert.Bind(uk).Bind(asset).Bind(method).Bind(payeeAccount).Bind(withdrawType).Bind(total).Bind(now).Run();
    }
    if (!ok) Step("ROLLBACK TO withdraw");
    Step("RELEASE withdraw");
    if (!ok) return std::nullopt;
    return balance - total;
}

std::vector<WithdrawalRow> BackendStore::Withdrawals(const std::string& uk, int asset, int withdrawType) {
    std::lock_guard guard(m_lock);
    std::vector<WithdrawalRow> out;
    Stmt s(Prepared("SELECT id, asset, method, withdraw_type, total, status, created_at FROM withdrawals "
                    "WHERE uk = ? AND (? = 0 OR asset = ?) AND (? = 0 OR withdraw_type = ?) ORDER BY id"));
    s.Bind(uk).Bind(asset).Bind(asset).Bind(withdrawType).Bind(withdrawType);
    while (s.Row()) {
        WithdrawalRow r;
        r.id = s.Int(0);
        r.asset = static_cast<int>(s.Int(1));
        r.method = s.Text(2);
        r.withdrawType = static_cast<int>(s.Int(3));
        r.total = s.Real(4);
        r.status = static_cast<int>(s.Int(5));
        r.createdAt = s.Int(6);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::string> BackendStore::RunOnce(const std::string& uk, const std::string& requestId,
                                                 const std::string& sign, int64_t now, int64_t windowSeconds,
                                                 const std::function<std::string()>& apply) {
    if (requestId.empty()) return apply();
    std::lock_guard guard(m_lock);
    if (!Step("BEGIN IMMEDIATE")) return std::nullopt;
    bool committed = false;
    try {
        {
            Stmt s(Prepared("SELECT reply FROM once_replies WHERE uk = ? AND request_id = ? AND sign = ? AND at >= ?"));
            s.Bind(uk).Bind(requestId).Bind(sign).Bind(now - windowSeconds);
            if (s.Row()) {
                std::string first = s.Text(0);
                committed = Step("COMMIT");
                if (!committed) Step("ROLLBACK");
                return first;
            }
        }
        std::string reply = apply();
        bool ok = false;
        {
            Stmt s(Prepared("INSERT INTO once_replies (uk, request_id, sign, reply, at) VALUES (?, ?, ?, ?, ?) "
                            "ON CONFLICT (uk, request_id, sign) DO UPDATE SET reply = excluded.reply, at = excluded.at"));
            ok = s.Bind(uk).Bind(requestId).Bind(sign).Bind(reply).Bind(now).Run();
        }
        if (ok && ++m_onceWrites >= kOnceSweepEvery) {
            m_onceWrites = 0;
            Stmt s(Prepared("DELETE FROM once_replies WHERE at < ?"));
            s.Bind(now - std::max<int64_t>(windowSeconds, kOnceKeepSeconds)).Run();
        }
        committed = ok && Step("COMMIT");
        if (!committed) {
            Step("ROLLBACK");
            plat::Log::Error("BackendStore: a call's reply could not be kept; nothing of it was stored");
            return std::nullopt;
        }
        return reply;
    } catch (...) {
        if (!committed) Step("ROLLBACK");
        throw;
    }
}

bool BackendStore::AddNotification(const std::string& taskId, const std::string& uk, const std::string& title,
                                   const std::string& body, const std::string& data, double delay, int64_t now) {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("INSERT INTO notifications (task_id, uk, title, body, data, delay, created_at) VALUES "
                    "(?, ?, ?, ?, ?, ?, ?) ON CONFLICT (task_id) DO UPDATE SET title = excluded.title, "
                    "body = excluded.body, data = excluded.data, delay = excluded.delay, "
                    "created_at = excluded.created_at, cancelled = 0"));
    return s.Bind(taskId).Bind(uk).Bind(title).Bind(body).Bind(data).Bind(delay).Bind(now).Run();
}

bool BackendStore::CancelNotification(const std::string& taskId, const std::string& uk) {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("UPDATE notifications SET cancelled = 1 WHERE task_id = ? AND uk = ? AND cancelled = 0"));
    return s.Bind(taskId).Bind(uk).Run() && sqlite3_changes(m_db) > 0;
}

bool BackendStore::TakeStatQuota(const std::string& key, int64_t now, int64_t maxRowsPerDay) {
    if (maxRowsPerDay <= 0) return false;
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("INSERT INTO stat_quota (quota_key, day, rows) VALUES (?, ?, 1) "
                    "ON CONFLICT (quota_key, day) DO UPDATE SET rows = rows + 1 WHERE rows < ?"));
    return s.Bind(key).Bind(DayOf(now)).Bind(maxRowsPerDay).Run() && sqlite3_changes(m_db) > 0;
}

void BackendStore::SetStatRetention(Retention retention) {
    std::lock_guard guard(m_lock);
    m_stats.retention = retention;
}

void BackendStore::SetAntiCheatRetention(Retention retention) {
    std::lock_guard guard(m_lock);
    m_antiCheat.retention = retention;
}

bool BackendStore::SweepDue(const KeptLog& log, size_t added) {
    return log.rowsSinceSweep < 0 || log.rowsSinceSweep + static_cast<int64_t>(added) >= kKeptLogSweepEvery;
}

void BackendStore::CountStored(KeptLog& log, size_t added, bool swept) {
    log.rowsSinceSweep = swept ? 0 : log.rowsSinceSweep + static_cast<int64_t>(added);
}

bool BackendStore::SweepKeptLogLocked(const KeptLog& log, int64_t now) {
    const std::string table = log.table;
    bool ok = true;
    if (log.retention.keepSeconds > 0) {
        Stmt s(Prepared("DELETE FROM " + table + " WHERE received_at < ?"));
        ok = s.Bind(now - log.retention.keepSeconds).Run() && ok;
    }
    if (log.retention.maxRows > 0) {
        // Ids only grow, so the newest rows are those of the highest ids.
        Stmt s(Prepared("DELETE FROM " + table + " WHERE id < (SELECT id FROM " + table +
                        " ORDER BY id DESC LIMIT 1 OFFSET ?)"));
        ok = s.Bind(log.retention.maxRows - 1).Run() && ok;
    }
    return ok;
}

bool BackendStore::SweepStatsLocked(int64_t now) {
    bool ok = SweepKeptLogLocked(m_stats, now);
    {
        // A quota counts one day; yesterday's is kept for a clock that steps back a little.
        Stmt s(Prepared("DELETE FROM stat_quota WHERE day < ?"));
        ok = s.Bind(DayOf(now) - 1).Run() && ok;
    }
    if (!ok)
        plat::Log::Error(std::string("BackendStore: old statistics rows could not be deleted: ") +
                         sqlite3_errmsg(m_db));
    return ok;
}

bool BackendStore::EnsureStatRowIds() {
    // Databases made before rows had ids get the column; rows without an id are never deduplicated.
    bool hasColumn = false;
    {
        Stmt s(Prepared("SELECT COUNT(*) FROM pragma_table_info('stats') WHERE name = 'row_id'"));
        hasColumn = s.Row() && s.Int(0) > 0;
    }
    if (!hasColumn && !Exec("ALTER TABLE stats ADD COLUMN row_id TEXT;")) return false;
    return Exec("CREATE UNIQUE INDEX IF NOT EXISTS stats_row_id ON stats(tb, row_id);");
}

bool BackendStore::AddStatRows(const std::string& db, const std::string& tb, int version,
                               const std::vector<std::pair<std::optional<std::string>, std::string>>& rows,
                               int64_t now) {
    std::lock_guard guard(m_lock);
    if (!Exec("BEGIN IMMEDIATE;")) return false;
    bool ok = true;
    for (const auto& [rowId, text] : rows) {
        Stmt s(Prepared("INSERT INTO stats (db, tb, version, logs, received_at, row_id) VALUES (?, ?, ?, ?, ?, ?) "
                        "ON CONFLICT (tb, row_id) DO NOTHING"));
        s.Bind(db).Bind(tb).Bind(version).Bind(text).Bind(now);
        if (rowId)
            s.Bind(*rowId);
        else
            s.BindNull();
        ok = s.Run() && ok;
        if (!ok) break;
    }
    if (ok) {
        // A sweep that fails leaves the rows for the next one; the batch is stored all the same.
        const bool due = SweepDue(m_stats, rows.size());
        if (due) SweepStatsLocked(now);
        CountStored(m_stats, rows.size(), due);
    }
    if (!Exec(ok ? "COMMIT;" : "ROLLBACK;")) return false;
    return ok;
}

std::vector<BackendStore::StatRow> BackendStore::StatRows() {
    std::lock_guard guard(m_lock);
    std::vector<StatRow> out;
    Stmt s(Prepared("SELECT id, db, tb, version, row_id, logs, received_at FROM stats ORDER BY id"));
    while (s.Row()) {
        StatRow r;
        r.id = s.Int(0);
        r.db = s.Text(1);
        r.tb = s.Text(2);
        r.version = static_cast<int>(s.Int(3));
        r.rowId = s.Text(4);
        r.logs = s.Text(5);
        r.receivedAt = s.Int(6);
        out.push_back(std::move(r));
    }
    return out;
}

int64_t BackendStore::StatRowCount() {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("SELECT COUNT(*) FROM stats"));
    return s.Row() ? s.Int(0) : 0;
}

bool BackendStore::AddAntiCheatRow(const std::string& uk, const std::string& payload, int64_t now) {
    std::lock_guard guard(m_lock);
    auto insert = [&] {
        Stmt s(Prepared("INSERT INTO anticheat (uk, payload, received_at) VALUES (?, ?, ?)"));
        return s.Bind(uk).Bind(payload).Bind(now).Run();
    };
    if (!SweepDue(m_antiCheat, 1)) {
        if (!insert()) return false;
        CountStored(m_antiCheat, 1, false);
        return true;
    }
    // The snapshot and the sweep it brings due go in one transaction.
    if (!Step("BEGIN IMMEDIATE")) return false;
    if (!insert()) {
        Step("ROLLBACK");
        return false;
    }
    // A sweep that fails leaves the snapshots for the next one; this one is stored all the same.
    if (!SweepKeptLogLocked(m_antiCheat, now))
        plat::Log::Error(std::string("BackendStore: old anti-fraud snapshots could not be deleted: ") +
                         sqlite3_errmsg(m_db));
    if (!Step("COMMIT")) {
        Step("ROLLBACK");
        return false;
    }
    CountStored(m_antiCheat, 1, true);
    return true;
}

std::vector<BackendStore::AntiCheatRow> BackendStore::AntiCheatRows() {
    std::lock_guard guard(m_lock);
    std::vector<AntiCheatRow> out;
    Stmt s(Prepared("SELECT id, uk, payload, received_at FROM anticheat ORDER BY id"));
    while (s.Row()) out.push_back({s.Int(0), s.Text(1), s.Text(2), s.Int(3)});
    return out;
}

BackendStore::BindResult BackendStore::BindInviter(const std::string& uk, const std::string& inviteCode) {
    std::lock_guard guard(m_lock);
    auto inviter = FindLocked("invite_code", inviteCode);
    if (!inviter) return BindResult::UnknownCode;
    if (inviter->uk == uk) return BindResult::OwnCode;
    auto self = FindLocked("uk", uk);
    if (!self) return BindResult::UnknownCode;
    if (!self->inviter.empty()) return BindResult::AlreadyBound;
    Stmt s(Prepared("UPDATE accounts SET inviter = ? WHERE uk = ?"));
    s.Bind(inviter->uk).Bind(uk).Run();
    return BindResult::Bound;
}

int BackendStore::CountInvitees(const std::string& uk) {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("SELECT COUNT(*) FROM accounts WHERE inviter = ?"));
    s.Bind(uk);
    return s.Row() ? static_cast<int>(s.Int(0)) : 0;
}

std::string BackendStore::IntegrityCheck() {
    std::lock_guard guard(m_lock);
    Stmt s(Prepared("PRAGMA integrity_check"));
    return s.Row() ? s.Text(0) : std::string("integrity check failed to run");
}

} // namespace tapblast::server
