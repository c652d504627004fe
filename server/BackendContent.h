#pragma once
// BackendContent: what the local backend hands out, read once from a JSON content file:
//   "strategies":      { biz code: { "vid": text, "fields": [ { "fkey": k, "fvalue": v }, ... ] } }
//   "gameConfigs":     { biz code: any JSON }
//   "loginExtensions": { key: any JSON }          (added to every login reply's extensions)
//   "withdrawLimits":  { "CASH": [...], "COIN": [...], "NOTGOLD": [...], "INVITE": [...], "NEWEST": [...] }
//   "microWithdraw":   [ MicroWithdrawInfo, ... ]
// A field value of "$valueConfig" stands for the value configuration text, which comes from its own file.

#include "sdk/backend/RecordJson.h"

#include <string>
#include <string_view>

namespace tapblast::server {

class BackendContent {
public:
    static constexpr std::string_view kValueConfigPlaceholder = "$valueConfig";

    // Empty content (no strategies, no configurations).
    BackendContent();
    // Reads both files; a missing or bad file is logged and gives empty content (the server still answers).
    static BackendContent Load(const std::string& contentPath, const std::string& valueConfigPath);
    // From texts (tests); false when `contentJson` is not a JSON object.
    bool Parse(std::string_view contentJson, std::string valueConfig);

    const Tarnwick::Json& Strategies() const { return m_strategies; }
    const Tarnwick::Json& GameConfigs() const { return m_gameConfigs; }
    const Tarnwick::Json& LoginExtensions() const { return m_loginExtensions; }
    const Tarnwick::Json& WithdrawLimits() const { return m_withdrawLimits; }
    const Tarnwick::Json& MicroWithdraw() const { return m_microWithdraw; }
    const std::string& ValueConfig() const { return m_valueConfig; }
    // The smallest amount any withdrawal option offers (the limits of every group and the small withdrawals);
    // 0 when the content offers none.
    double SmallestWithdrawal() const { return m_smallestWithdrawal; }

private:
    Tarnwick::Json m_strategies, m_gameConfigs, m_loginExtensions, m_withdrawLimits, m_microWithdraw;
    std::string m_valueConfig;
    double m_smallestWithdrawal = 0.0;
};

} // namespace tapblast::server
