#pragma once
// ServerMgr: the reward value service as the rest of the game sees it. Static operations stand where a reward
// server would stand (log in, fetch and settle a module, cancel held-back rewards, credit an amount, read
// balances and the exchange row, serve configuration modules by name), with a clock set from the login's server
// time and a daily reset of the daily modules' use counts. Everything runs on the device, on the main thread,
// and every callback is called before the operation returns.
//
// Before a successful login every operation that needs the engine answers a failure (or an empty value) and
// logs it; nothing touches a missing engine.

#include "rewards/ModuleArgs.h"
#include "rewards/Records.h"

#include "platform/sys/Culture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Oriel {

class ValueMgr;

// Gives the value service its per-frame tick and its pause and quit notices. The app installs a host that puts a
// component on a persistent scene object of the given name, forwarding Update, OnApplicationPause and
// OnApplicationQuit to ServerMgr.
class ServiceHost {
public:
    virtual ~ServiceHost() = default;
    // Creates the host object `name` unless it exists; called at every login.
    virtual void EnsureHostObject(const std::string& name) = 0;
};

class ServerMgr {
public:
    // Writes the debug lines of the modules and the value engine.
    static inline bool Debug = false;
    // The name of the host scene object.
    static constexpr const char* kHostObjectName = "OrielServerMgr";
    // Seconds of game time between two day checks.
    static constexpr float kDayCheckSeconds = 10.0f;

    // Logs in. `timeText` is the server time ("yyyy-MM-dd HH:mm:ss", ISO 8601 with 'T', or the invariant
    // "MM/dd/yyyy HH:mm:ss"); empty (or unreadable, which is logged) starts the clock from the device's local time.
    static void Init(const std::string& config, const std::string& timeText, const std::string& country,
                     const OnLoginCompleted& callback);
    // Logs in with the server time in seconds since 1970-01-01 00:00:00 (0: the device's local time).
    static void Init(const std::string& config, double seconds, const std::string& country,
                     const OnLoginCompleted& callback);

    // Runs the module's fetch and calls `callback` with the result; without a callback nothing happens.
    static void Fetch(const std::string& moduleName, const OnFetchCompleted& callback, const ModuleArgs& args = {});
    // Runs the module's settlement and calls `callback` with the result; without a callback nothing happens.
    static void Settle(const std::string& moduleName, const OnSettleCompleted& callback, const ModuleArgs& args = {});
    // Releases the module's held-back rewards: the listed ones, or all of them for nullopt.
    static void CleanWithholding(const std::string& moduleName, const std::optional<RewardList>& rewards);
    // Credits `amount` (display units; negative debits) and calls `callback` when set.
    static void Increase(int type, int id, double amount, const OnSettleCompleted& callback);
    // Copies of all balances in display units.
    static std::vector<BalanceInfo> FetchBalance();
    // The balance of (type, id) in display units; 0 for an untouched pair.
    static BalanceInfo GetBalance(int type, int id);
    // The module's configuration text; the empty text (and an error line) for an unknown module.
    static std::string GetExtraJson(const std::string& moduleName);
    // The exchange row chosen at login (rate 1 and no symbol before a login).
    static CountryExchange GetCountryExchange();

    // Sets the server clock (0: the device's local time now).
    static void SetServerTime(double seconds);
    // The server clock: the time set plus the real time since, in whole seconds, without time-zone conversion.
    static plat::DateTime GetRealDateTime();
    // True once when the server clock's date differs from the date of the last set or check.
    static bool IsNextDay();
    static bool IsInitialized();
    // The engine of the current login; nullptr before one.
    static ValueMgr* GetValueMgr();

    // Host notices: the frame's scaled time step (a day check once more than kDayCheckSeconds have gathered);
    // the day check itself (resets the daily modules and stores the date when the date has changed); the app's
    // pause (true) or resume; the app's quit.
    static void Update(float deltaTime);
    static void CheckDay();
    static void OnApplicationPause(bool paused);
    static void OnApplicationQuit();

    // Replaces the host (the engine host by default); nullptr: none.
    static void SetHost(std::shared_ptr<ServiceHost> host);
    // Drops the login and the clock and puts the default host back (tests).
    static void Reset();

    // The date of a moment as yyyymmdd (the form the stored reset day has).
    static int DateKey(double unixSeconds);
    // Reads a server time text as seconds since 1970-01-01 00:00:00; nullopt when it is not one.
    static std::optional<double> ParseServerTime(const std::string& text);
};

} // namespace Oriel
