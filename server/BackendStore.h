#pragma once
// BackendStore: the local backend's SQLite store: accounts (found or created by device id), balances,
// withdrawals, scheduled push notifications, statistics rows, anti-fraud snapshots and invitations. Every call
// takes the store's lock, so the server's handler threads may call it at once.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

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

class BackendStore {
public:
    // Opens (or creates) the database at `path` (":memory:" for a store that lives in memory); nullptr and a log
    // line when it cannot be opened.
    static std::unique_ptr<BackendStore> Open(const std::string& path, uint64_t seed);
    ~BackendStore();

    // Finds the account of `deviceKey` or creates it; gives it a fresh token and counts a new active day when the
    // day changed since its last login.
    std::optional<Account> Login(const std::string& deviceKey, const std::string& country, int64_t nowSeconds);
    std::optional<Account> FindByToken(const std::string& token);
    std::optional<Account> FindByUk(const std::string& uk);

    bool SetPushToken(const std::string& uk, const std::string& token);
    bool SetAfId(const std::string& uk, const std::string& afId);

    // Balances by asset type (1 cash, 2 coin).
    std::vector<std::pair<int, double>> Balances(const std::string& uk);
    // Adds `delta` to one balance; nullopt (nothing changed) when the result would be negative.
    std::optional<double> AddBalance(const std::string& uk, int asset, double delta);
    // Takes `total` from the balance and records a pending withdrawal; nullopt when the balance is too small.
    std::optional<double> Withdraw(const std::string& uk, int asset, const std::string& method,
                                   const std::string& payeeAccount, int withdrawType, double total, int64_t now);
    std::vector<WithdrawalRow> Withdrawals(const std::string& uk, int asset, int withdrawType);

    bool AddNotification(const std::string& taskId, const std::string& uk, const std::string& title,
                         const std::string& body, const std::string& data, double delay, int64_t now);
    // False when no pending notification has that id.
    bool CancelNotification(const std::string& taskId, const std::string& uk);

    bool AddStatRow(const std::string& db, const std::string& tb, int version, const std::string& logs, int64_t now);
    int64_t StatRowCount();
    bool AddAntiCheatRow(const std::string& uk, const std::string& payload, int64_t now);

    enum class BindResult { Bound, UnknownCode, OwnCode, AlreadyBound };
    BindResult BindInviter(const std::string& uk, const std::string& inviteCode);
    int CountInvitees(const std::string& uk);

    // Random hex text from the store's own generator (tokens, keys, short ids).
    std::string RandomHex(size_t length);

private:
    BackendStore() = default;
    bool Exec(const char* sql);
    std::string RandomHexLocked(size_t length);
    std::string RandomCodeLocked(size_t length);
    std::optional<Account> FindLocked(const char* column, const std::string& value);

    sqlite3* m_db = nullptr;
    std::mutex m_lock;
    uint64_t m_state = 0; // splitmix64
};

} // namespace tapblast::server
