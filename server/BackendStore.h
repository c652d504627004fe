#pragma once
// BackendStore: the local backend's SQLite store: accounts (found or created by device id), balances,
// withdrawals, scheduled push notifications, statistics rows and their daily quotas, anti-fraud snapshots,
// invitations and the replies of calls that must run once per request id. Every call takes the store's lock, so
// the server's handler threads may call it at once; statements are prepared once and kept.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tapblast::server {

struct Account {
    std::string uk;
    std::string token;
    std::string inviteCode;
    int64_t createdAt = 0; // Unix seconds
    std::string country;
    int activeDays = 1;
    int64_t lastDay = 0; // days since 1970 of the last login
    std::string inviter; // uk of the inviting account, or ""
    // Balances by asset type, read in the login's own transaction (Login only; other look-ups leave it empty).
    std::vector<std::pair<int, double>> balances;
};

struct WithdrawalRow {
    int64_t id = 0;
    int asset = 0;
    std::string method;
    int withdrawType = 0;
    double total = 0.0;
    int status = 0;
    int64_t createdAt = 0;
};

// Limits on what one credit may do to a balance.
struct BalanceLimits {
    double maxCredit = 1e7;   // largest single credit
    double maxBalance = 1e9;  // largest balance a credit may reach
};

// Fills `out` with `size` unpredictable bytes; false when the source fails.
using RandomBytes = std::function<bool(unsigned char* out, size_t size)>;

// The operating system's random source (getrandom).
bool SystemRandomBytes(unsigned char* out, size_t size);

class BackendStore {
public:
    // Opens (or creates, readable by its owner only) the database at `path` (":memory:" for a store that lives in
    // memory); nullptr and a log line when it cannot be opened. Tokens, keys and codes are drawn from `random`.
    static std::unique_ptr<BackendStore> Open(const std::string& path, RandomBytes random = SystemRandomBytes);
    ~BackendStore();

    // Finds the account of `deviceKey` or creates it; gives it a fresh token and counts a new active day when the
    // day changed since its last login, and reads its balances. nullopt when the store or the random source fails.
    // Logins that arrive while another is being written are written together in the next transaction, and each
    // returns only once that transaction is committed. Never called from inside RunOnce's `apply` (the batch
    // would wait for the lock that caller holds).
    std::optional<Account> Login(const std::string& deviceKey, const std::string& country, int64_t nowSeconds);
    std::optional<Account> FindByToken(const std::string& token);
    std::optional<Account> FindByUk(const std::string& uk);

    bool SetPushToken(const std::string& uk, const std::string& token);
    bool SetAfId(const std::string& uk, const std::string& afId);

    // Balances by asset type (1 cash, 2 coin).
    std::vector<std::pair<int, double>> Balances(const std::string& uk);
    enum class BalanceResult { Done, Insufficient, OverLimit, Failed };
    struct BalanceChange {
        BalanceResult result = BalanceResult::Failed;
        double total = 0.0; // the balance after the change (Done)
    };
    // Adds `delta` to one balance. Nothing changes when the result would be negative (Insufficient), or when
    // `delta` or the result is not finite or a credit passes `limits` (OverLimit).
    BalanceChange ChangeBalance(const std::string& uk, int asset, double delta, const BalanceLimits& limits);
    // Adds `delta` to one balance under the default limits; nullopt (nothing changed) when refused.
    std::optional<double> AddBalance(const std::string& uk, int asset, double delta);
    // Takes `total` from the balance and records a pending withdrawal; nullopt when the balance is too small.
    std::optional<double> Withdraw(const std::string& uk, int asset, const std::string& method,
                                   const std::string& payeeAccount, int withdrawType, double total, int64_t now);
    std::vector<WithdrawalRow> Withdrawals(const std::string& uk, int asset, int withdrawType);

    // Runs `apply` once per (uk, request id, signature) within `windowSeconds`: in one transaction with what
    // `apply` stores, the reply text it returns is kept, and a repeat inside the window gets that text without
    // running `apply` again. An empty request id runs `apply` every time. nullopt when the store fails.
    std::optional<std::string> RunOnce(const std::string& uk, const std::string& requestId, const std::string& sign,
                                       int64_t now, int64_t windowSeconds,
                                       const std::function<std::string()>& apply);

    bool AddNotification(const std::string& taskId, const std::string& uk, const std::string& title,
                         const std::string& body, const std::string& data, double delay, int64_t now);
    // False when no pending notification has that id.
    bool CancelNotification(const std::string& taskId, const std::string& uk);

    // Counts one statistics row against the day's quota of `key` (a device); false, counting nothing, when the
    // day already holds `maxRowsPerDay` rows of that key.
    bool TakeStatQuota(const std::string& key, int64_t now, int64_t maxRowsPerDay);
    // How long rows of a kept log (statistics, anti-fraud snapshots) are kept and how many at most (the newest);
    // 0 or less lifts that limit.
    struct Retention {
        int64_t keepSeconds = 30 * 86400;
        int64_t maxRows = 20000;
    };
    void SetStatRetention(Retention retention);
    // Stores the rows of one batch in one transaction; a row whose id this table already holds is skipped, so a
    // batch sent again is stored once. Rows without an id are always stored. The first batch after the store
    // opens, and then one every few hundred rows, also deletes in that transaction the rows past the retention
    // and the quota counts of days gone.
    bool AddStatRows(const std::string& db, const std::string& tb, int version,
                     const std::vector<std::pair<std::optional<std::string>, std::string>>& rows, int64_t now);
    struct StatRow {
        int64_t id = 0;
        std::string db, tb;
        int version = 0;
        std::string rowId; // "" when the row had none
        std::string logs;
        int64_t receivedAt = 0;
    };
    // Every stored statistics row, oldest first.
    std::vector<StatRow> StatRows();
    int64_t StatRowCount();
    void SetAntiCheatRetention(Retention retention);
    // Stores one anti-fraud snapshot. The first after the store opens, and then one every few hundred, also
    // deletes in its transaction the snapshots past the retention.
    bool AddAntiCheatRow(const std::string& uk, const std::string& payload, int64_t now);
    struct AntiCheatRow {
        int64_t id = 0;
        std::string uk, payload;
        int64_t receivedAt = 0;
    };
    // Every stored anti-fraud snapshot, oldest first.
    std::vector<AntiCheatRow> AntiCheatRows();

    enum class BindResult { Bound, UnknownCode, OwnCode, AlreadyBound };
    BindResult BindInviter(const std::string& uk, const std::string& inviteCode);
    int CountInvitees(const std::string& uk);

    // Random hex text from the store's random source (tokens, keys, short ids); empty when the source fails.
    std::string RandomHex(size_t length);

    // Adds the row id column and its unique index to a database made before them.
    bool EnsureStatRowIds();

    // "ok" when SQLite's integrity check passes, else its first complaint.
    std::string IntegrityCheck();

private:
    // A table of rows that only grows, swept of its old rows now and then: its retention and the rows stored
    // since the last sweep (-1: none yet this run).
    struct KeptLog {
        const char* table;
        Retention retention;
        int64_t rowsSinceSweep = -1;
    };
    // Whether storing `added` more rows of `log` brings a sweep due, and the count once they are stored.
    static bool SweepDue(const KeptLog& log, size_t added);
    static void CountStored(KeptLog& log, size_t added, bool swept);
    // Deletes the rows of `log` past its retention; inside the caller's transaction. False when a deletion failed.
    bool SweepKeptLogLocked(const KeptLog& log, int64_t now);
    // Deletes the statistics rows past the retention and the quota counts of days gone; inside the caller's
    // transaction. False (logged) when a deletion failed.
    bool SweepStatsLocked(int64_t now);
    BackendStore() = default;
    bool Exec(const char* sql);
    // Whether the database holds any table (true when it cannot tell).
    bool HasTables();
    // One statement without rows, prepared once (transaction control on the hot paths).
    bool Step(const char* sql);
    sqlite3_stmt* Prepared(const std::string& sql);
    std::string RandomHexLocked(size_t length);
    std::string RandomCodeLocked(size_t length);
    std::optional<Account> FindLocked(const char* column, const std::string& value);
    std::optional<double> BalanceLocked(const std::string& uk, int asset);
    std::optional<Account> LoginLocked(const std::string& deviceKey, const std::string& country, int64_t nowSeconds);
    std::vector<std::pair<int, double>> BalancesLocked(const std::string& uk);
    // One login waiting for its transaction.
    struct PendingLogin {
        const std::string& deviceKey;
        const std::string& country;
        int64_t now = 0;
        std::optional<Account> result;
        bool done = false;
    };
    // Writes `batch` in one transaction; a login that fails is undone alone, a failed commit fails them all.
    void WriteLogins(const std::vector<PendingLogin*>& batch);
    // The checkpoint thread's loop, on a connection of its own.
    void Checkpoints(const std::string& path);
    // Called after each commit with the log's length in pages.
    static int LogGrew(void* self, sqlite3* db, const char* name, int pages);

    sqlite3* m_db = nullptr;
    // Recursive: RunOnce holds it while `apply` calls the other members.
    std::recursive_mutex m_lock;
    RandomBytes m_random;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements; // prepared once, reset after each use
    int64_t m_onceWrites = 0;                                     // since the last sweep of old replies
    KeptLog m_stats{"stats", {}};
    KeptLog m_antiCheat{"anticheat", {}};
    std::thread m_checkpointer;
    std::mutex m_checkpointLock;
    std::condition_variable m_checkpointWake;
    bool m_stopCheckpoints = false;
    // Held through every checkpoint: SQLite lets only one run at a time and answers a second one busy at once, so
    // a commit that must fold the log in waits here for the thread's fold to end instead of skipping its own.
    std::mutex m_foldLock;
    // Logins waiting for the next transaction, and whether a caller is writing one now.
    std::mutex m_loginLock;
    std::condition_variable m_loginsWritten;
    std::vector<PendingLogin*> m_waitingLogins;
    bool m_writingLogins = false;
};

} // namespace tapblast::server
