#pragma once
// The cash-out ticker's amount rows of module "withdrawTips": single amounts with weights (WithdrawNum) and
// amount ranges with weights (WithdrawNextDayNum), in base units.

#include "platform/sys/Random.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct WithdrawNum {
    std::string usNum; // a decimal amount
    int32_t usWeight = 0;
};

struct WithdrawNextDayNum {
    std::string usNum; // "min,max", or "0"
    int32_t usWeight = 0;
    std::optional<std::vector<float>> usNums; // the parsed range, filled by InitData

    // Parses `usNum` into `usNums` unless it is "0"; a piece that is no number is logged and left out.
    void InitData();
    // A uniform amount between the first two parsed numbers, both included; 0 (logged) without two numbers.
    float GetUsNum(plat::RandomSource& random) const;
};

// Reads a row list ("withdrawNum" or "newWithdrawNum"): `usNum` and `usWeight` may be numbers or texts; a row of
// another shape is logged and left out; a weight that is no whole number counts 0.
std::vector<WithdrawNum> ReadWithdrawNumRows(const nlohmann::json& rows);
std::vector<WithdrawNextDayNum> ReadWithdrawNextDayNumRows(const nlohmann::json& rows);

} // namespace game
