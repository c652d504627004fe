/*
 * Runs the reward service on the device around one shared State: the login's value engine and
 * module manager, the server clock and the host. Init reads the configuration, archives and drops
 * an earlier login, then builds the engine and the module manager on top of it. Module operations
 * go to the manager, credits and balances to the engine, and results reach the caller through
 * Call. The clock is a base time plus elapsed monotonic time; when its date changes, CheckDay
 * stores the new date and resets the daily modules.
 */
#include "rewards/ServerMgr.h"

#include "rewards/ConfigMgr.h"
#include "rewards/Languages.h"
#include "rewards/ModuleMgr.h"
#include "rewards/PersistentStorage.h"
#include "rewards/ServerMgrHost.h"
#include "rewards/ValueMgr.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"

#include <cmath>
#include <ctime>

namespace Oriel {

namespace {

constexpr const char* kNotLoggedIn = "the value service is not logged in";

struct State {
    std::unique_ptr<ValueMgr> valueMgr;
    std::unique_ptr<ModuleMgr> moduleMgr; // refers to valueMgr: released first
    bool initialized = false;
    std::string ipCountry;
    // Seconds since 1970 at the monotonic reading clockSetAt, so the two must change as a pair; 0
    // means the clock has not been set, which IsNextDay tests.
    double serverSeconds = 0;
    double clockSetAt = 0;
    int currentDay = 0; // yyyymmdd of the server clock at the last set or check
    float rolloverTimer = 0;
    std::shared_ptr<ServiceHost> host = std::make_shared<EngineServiceHost>();

    void DropLogin() {
        moduleMgr.reset();
        valueMgr.reset();
    }
};

State& S() {
    static State state;
    return state;
}

// Days since 1970-01-01 -> civil date (proleptic Gregorian).
void CivilFromDays(long long z, int& y, int& m, int& d) {
    // Counts days from 0000-03-01 instead, so the leap day ends its year and needs no special
    // case. Day 0 becomes 719468, which is era 4, year 369 of the era and day 306 of a March-based
    // year: 1 January 1970.
    z += 719468;
    // An era is 400 years or 146097 days. Division truncates toward zero, so negative day counts
    // are shifted first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// The inverse of CivilFromDays. It does not check the day: 31 April gives the same number as 1
// May, which ParseServerTime uses to find impossible dates.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double ServerClockSeconds() {
    const auto& s = S();
    return std::trunc(s.serverSeconds + (plat::Clock::Source().MonotonicSeconds() - s.clockSetAt));
}

// The device's local wall-clock time as seconds since 1970-01-01 00:00:00 local.
double LocalNowSeconds() {
    const double wall = plat::Clock::Source().WallSeconds();
    const std::time_t t = static_cast<std::time_t>(std::floor(wall));
    std::tm local{};
    localtime_r(&t, &local);
    // Adding the zone offset makes the later date arithmetic yield the local date: at UTC+2, 23:30
    // UTC becomes 01:30 of the next day.
    return std::nearbyint(wall + static_cast<double>(local.tm_gmtoff));
}

// Keeps a throwing callback from breaking the operation that called it; Init, for one, still has
// to set the clock and check the day afterwards.
template <typename Callback, typename... Args> void Call(const Callback& callback, const Args&... args) {
    try {
        callback(args...);
    } catch (const std::exception& e) {
        plat::Log::Error(std::string("ServerMgr: a completion callback failed: ") + e.what());
    } catch (...) {
        plat::Log::Error("ServerMgr: a completion callback failed");
    }
}

void ResetDailyModules() {
    auto& s = S();
    // Stored so that a later login on the same date does not reset the counts again.
    PersistentStorage::Save<int>(kStoredDayKey, s.currentDay);
    if (s.moduleMgr) s.moduleMgr->ResetTimes(1);
}

} // namespace

int ServerMgr::DateKey(double unixSeconds) {
    // Floor, not truncation, puts times before 1970 on the right day: -1 gives day -1 and the key
    // 19691231, while 1704067200 gives day 19723 and 20240101.
    const long long days = static_cast<long long>(std::floor(unixSeconds / 86400.0));
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return y * 10000 + m * 100 + d;
}

std::optional<double> ServerMgr::ParseServerTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail = 0;
    bool parsed = false;
    const char* t = text.c_str();
    // The final %c catches trailing text: a match must convert exactly 6 fields, so "2024-01-01
    // 10:00:00Z" converts 7 and is refused. The separator read by %*1[ T] is not counted.
    if (std::sscanf(t, "%4d-%2d-%2d%*1[ T]%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) == 6 ||
        std::sscanf(t, "%4d/%2d/%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) == 6 ||
        std::sscanf(t, "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &sec, &tail) == 6) {
        parsed = true;
    } else if (std::sscanf(t, "%4d-%2d-%2d%c", &y, &mo, &d, &tail) == 3) {
        h = mi = sec = 0;
        parsed = true;
    }
    if (!parsed || y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59) {
        return std::nullopt;
    }
    const long long days = DaysFromCivil(y, mo, d);
    int cy = 0, cm = 0, cd = 0;
    CivilFromDays(days, cy, cm, cd);
    if (cy != y || cm != mo || cd != d) return std::nullopt; // 31 April and the like
    return static_cast<double>(days * 86400 + h * 3600 + mi * 60 + sec);
}

void ServerMgr::Init(const std::string& config, const std::string& timeText, const std::string& country,
                     const OnLoginCompleted& callback) {
    double seconds = 0;
    if (!timeText.empty()) {
        if (auto parsed = ParseServerTime(timeText)) {
            seconds = *parsed;
        } else {
            plat::Log::Error("ServerMgr: the server time \"" + timeText + "\" is not a date; using the device clock");
        }
    }
    Init(config, seconds, country, callback);
}

void ServerMgr::Init(const std::string& config, double seconds, const std::string& country,
                     const OnLoginCompleted& callback) {
    auto& s = S();
    s.ipCountry = country;
    if (s.host) s.host->EnsureHostObject(kHostObjectName);
    // The lambda captures this call's locals and parameters by reference, so it must run before
    // Init returns.
    ConfigMgr::FetchConfig(config, [&](const ServerConfig& serverConfig) {
        // The modules of the previous login keep their latest counts before the new ones load them.
        if (s.moduleMgr) s.moduleMgr->Archive();
        s.DropLogin();
        s.valueMgr = std::make_unique<ValueMgr>(serverConfig.valueConfig, country);
        s.moduleMgr = std::make_unique<ModuleMgr>(serverConfig.moduleConfigs, *s.valueMgr);
        UserInfo user;
        user.balanceInfos = s.valueMgr->GetBalanceInfos();
        user.languageCode = Languages::GetLanguageCode(Languages::GetCurrentDeviceLanguage(true), false);
        if (callback) {
            Call(callback, true, std::string(), user);
        } else {
            plat::Log::Error("ServerMgr: login without a completion callback");
        }
        SetServerTime(seconds);
        // Catches a date change that happened while the service was not running. SetServerTime has
        // to come first, as it computes currentDay.
        if (PersistentStorage::Load<int>(kStoredDayKey) != s.currentDay) ResetDailyModules();
    });
    s.initialized = true;
}

void ServerMgr::Fetch(const std::string& moduleName, const OnFetchCompleted& callback, const ModuleArgs& args) {
    if (!callback) return;
    auto& s = S();
    if (!s.moduleMgr) {
        plat::Log::Error("ServerMgr: fetch of \"" + moduleName + "\" before a login");
        FetchResponseBean failed;
        failed.errMsg = kNotLoggedIn;
        Call(callback, failed);
        return;
    }
    Call(callback, s.moduleMgr->Fetch(moduleName, args));
}

void ServerMgr::Settle(const std::string& moduleName, const OnSettleCompleted& callback, const ModuleArgs& args) {
    if (!callback) return;
    auto& s = S();
    if (!s.moduleMgr) {
        plat::Log::Error("ServerMgr: settlement of \"" + moduleName + "\" before a login");
        SettleResponseBean failed;
        failed.errMsg = kNotLoggedIn;
        Call(callback, failed);
        return;
    }
    Call(callback, s.moduleMgr->Settle(moduleName, args));
}

void ServerMgr::CleanWithholding(const std::string& moduleName, const std::optional<RewardList>& rewards) {
    auto& s = S();
    if (!s.moduleMgr) {
        plat::Log::Error("ServerMgr: cancellation of \"" + moduleName + "\" before a login");
        return;
    }
    // Rewards are matched by identity, so the list must hold the records handed out earlier, not
    // copies.
    s.moduleMgr->CleanWithholding(moduleName, rewards);
}

void ServerMgr::Increase(int type, int id, double amount, const OnSettleCompleted& callback) {
    auto& s = S();
    SettleResponseBean response;
    if (!s.valueMgr) {
        plat::Log::Error("ServerMgr: credit before a login");
        response.errMsg = kNotLoggedIn;
    } else {
        ValueRequestBean request;
        request.rewardInfos = RewardList{MakeReward(type, amount, id)};
        ValueResponseBean value = s.valueMgr->Fetch(request);
        response.rewardInfos = std::move(value.rewardInfos);
        response.balanceInfos = std::move(value.balanceInfos);
        response.success = value.success;
        response.errMsg = value.errMsg;
    }
    // Unlike in Fetch and Settle, a missing callback does not stop the operation; the engine has
    // already handled the credit here.
    if (callback) Call(callback, response);
}

std::vector<BalanceInfo> ServerMgr::FetchBalance() {
    auto& s = S();
    if (!s.valueMgr) {
        plat::Log::Error("ServerMgr: balances read before a login");
        return {};
    }
    return s.valueMgr->GetBalanceInfos();
}

BalanceInfo ServerMgr::GetBalance(int type, int id) {
    auto& s = S();
    if (!s.valueMgr) {
        plat::Log::Error("ServerMgr: balance read before a login");
        BalanceInfo zero;
        zero.type = type;
        zero.id = id;
        return zero;
    }
    return s.valueMgr->GetBalanceInfo(type, id, true);
}

std::string ServerMgr::GetExtraJson(const std::string& moduleName) {
    auto& s = S();
    if (!s.moduleMgr) {
        plat::Log::Error(moduleName + " is not available: " + kNotLoggedIn);
        return {};
    }
    return s.moduleMgr->GetExtraJson(moduleName);
}

CountryExchange ServerMgr::GetCountryExchange() {
    auto& s = S();
    if (!s.valueMgr) {
        plat::Log::Error("ServerMgr: exchange row read before a login");
        return CountryExchange{"", 1.0f, ""};
    }
    return s.valueMgr->GetExchangeRate(s.ipCountry);
}

void ServerMgr::SetServerTime(double seconds) {
    auto& s = S();
    // The clock's dates are years 1 to 9999; a time outside them (or not a number) has no date and would
    // overflow the day keys and ticks made from it.
    constexpr double kFirstSecond = -62135596800.0; // 0001-01-01 00:00:00
    constexpr double kLastSecond = 253402300799.0;  // 9999-12-31 23:59:59
    // Written as a negated range test because comparisons with NaN are false, so NaN lands here
    // too.
    if (!(seconds >= kFirstSecond && seconds <= kLastSecond)) {
        plat::Log::Error("ServerMgr: the server time " + std::to_string(seconds) +
                         " is outside years 1 to 9999; using the device clock");
        seconds = 0;
    }
    if (seconds == 0) seconds = LocalNowSeconds();
    s.serverSeconds = seconds;
    s.clockSetAt = plat::Clock::Source().MonotonicSeconds();
    // The new date becomes the reference at once, so setting the clock does not show up as a next
    // day; Init therefore compares with the stored day itself.
    s.currentDay = DateKey(ServerClockSeconds());
}

plat::DateTime ServerMgr::GetRealDateTime() {
    plat::DateTime t;
    t.ticks =
        plat::DateTime::kUnixEpochTicks + static_cast<int64_t>(ServerClockSeconds()) * plat::DateTime::kTicksPerSecond;
    return t;
}

// Asking consumes the answer: after true, currentDay is the new date, and a CheckDay later on that
// date finds nothing to reset.
bool ServerMgr::IsNextDay() {
    auto& s = S();
    if (s.serverSeconds == 0) return false;
    const int day = DateKey(ServerClockSeconds());
    if (day == s.currentDay) return false;
    s.currentDay = day;
    return true;
}

bool ServerMgr::IsInitialized() {
    return S().initialized;
}

// The pointer is borrowed: the next login or Reset destroys the engine behind it.
ValueMgr* ServerMgr::GetValueMgr() {
    return S().valueMgr.get();
}

void ServerMgr::Update(float deltaTime) {
    auto& s = S();
    s.rolloverTimer += deltaTime;
    if (s.rolloverTimer <= kDayCheckSeconds) return;
    // The surplus is dropped, not carried over: with steps of 0.5 a sum of 10.0 does not pass,
    // 10.5 runs the check and the count restarts at 0.
    s.rolloverTimer = 0;
    CheckDay();
}

void ServerMgr::CheckDay() {
    if (IsNextDay()) ResetDailyModules();
}

void ServerMgr::OnApplicationPause(bool paused) {
    // A mobile system can end a paused app without a quit notice, so the module state is archived
    // at the pause; a resume does nothing.
    if (paused && S().moduleMgr) S().moduleMgr->Archive();
}

void ServerMgr::OnApplicationQuit() {
    if (S().moduleMgr) S().moduleMgr->Archive();
}

void ServerMgr::SetHost(std::shared_ptr<ServiceHost> host) {
    S().host = std::move(host);
}

void ServerMgr::Reset() {
    auto& s = S();
    // Assigning a fresh State replaces valueMgr before moduleMgr, the wrong order for a manager
    // that refers to the engine, so both are released here first.
    s.DropLogin();
    s = State{};
    Debug = false;
}

} // namespace Oriel
