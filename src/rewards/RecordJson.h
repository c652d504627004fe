#pragma once
// JSON forms of the reward records: the stored-state form read back by PersistentStorage, and the text of the
// debug logs. Readers check every member's type and answer false (with a reason) instead of throwing.

#include "rewards/Records.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Oriel {

nlohmann::json ToJson(const RewardInfo& r);
nlohmann::json ToJson(const StatementInfo& s);
nlohmann::json ToJson(const ModuleInfo& m);
nlohmann::json ToJson(const FetchResponseBean& r);
nlohmann::json ToJson(const SettleResponseBean& r);
nlohmann::json ToJson(const CountryExchange& c);

bool FromJson(const nlohmann::json& j, RewardInfo& r, std::string& error);
bool FromJson(const nlohmann::json& j, BalanceInfo& r, std::string& error);
bool FromJson(const nlohmann::json& j, StatementInfo& s, std::string& error);
bool FromJson(const nlohmann::json& j, ModuleInfo& m, std::string& error);

} // namespace Oriel
