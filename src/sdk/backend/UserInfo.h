#pragma once
// UserInfo: the SDK's user record, filled by the start-up chain from the login and strategy replies and read by
// the game (cash or coin user, day counters, server time, country, invitation code).

#include "rewards/Records.h"
#include "sdk/backend/ResponseRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class UserInfo {
public:
    bool reward() const { return m_reward; }
    void reward(bool value) { m_reward = value; }
    double serverTimeStamp() const { return m_serverTimeStamp; }
    void serverTimeStamp(double value) { m_serverTimeStamp = value; }
    double createTimeStamp() const { return m_createTimeStamp; }
    void createTimeStamp(double value) { m_createTimeStamp = value; }

    std::optional<std::string> uk;
    int activeDays = 0;
    int registerDays = 0;
    std::optional<std::string> now;
    std::optional<std::string> country;
    std::optional<std::vector<BalanceInfo>> zhanghuyue;
    std::vector<Oriel::BalanceInfo> balanceInfos; // the value service's balances, copied at its start
    std::optional<std::string> inviteCode;
    // Set when the account login failed after its retries (the message of the last reply); the other login
    // fields are then unfilled.
    std::optional<std::string> loginError;

private:
    bool m_reward = false;
    double m_serverTimeStamp = 0.0;
    double m_createTimeStamp = 0.0;
};

} // namespace Tarnwick
