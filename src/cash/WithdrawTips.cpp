/*
 * Turns the ticker's JSON amount rows into typed rows. Both readers share one template, which
 * accepts numbers or texts and drops entries that are not objects, so one bad row does not cost
 * the whole list. Range rows then need a second step that parses their text into floats, and it
 * has to run before an amount is drawn from them.
 */
#include "cash/WithdrawTips.h"

#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace game {

namespace {

std::string NumberText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

// The whole text must be one integer: "800" gives 800, while "8.5" or 800.0 stops at the point and
// counts 0. A missing or null weight also gives 0, but without a log line.
int32_t Weight(const nlohmann::json& v) {
    const std::string text = NumberText(v);
    int32_t w = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), w);
    if (ec != std::errc() || end != text.data() + text.size() || w < 0) {
        if (!text.empty()) plat::Log::Error("withdrawTips: a weight is not a whole number of 0 or more; 0 used");
        return 0;
    }
    return w;
}

template <class Row> std::vector<Row> ReadRows(const nlohmann::json& rows) {
    std::vector<Row> out;
    if (!rows.is_array()) {
        plat::Log::Error("withdrawTips: a row list is not a list");
        return out;
    }
    for (const auto& r : rows) {
        if (!r.is_object()) {
            plat::Log::Error("withdrawTips: a row is not an object; skipped");
            continue;
        }
        Row row;
        if (const auto it = r.find("usNum"); it != r.end()) row.usNum = NumberText(*it);
        if (const auto it = r.find("usWeight"); it != r.end()) row.usWeight = Weight(*it);
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

void WithdrawNextDayNum::InitData() {
    if (usNum == "0") return;
    std::vector<float> numbers;
    size_t start = 0;
    // The bound includes size() so that an empty last piece still gets its round and is logged.
    // For "300,1000" the comma at 3 moves start to 4, and the pieces are "300" and "1000".
    while (start <= usNum.size()) {
        const size_t at = usNum.find(',', start);
        const std::string piece = usNum.substr(start, at == std::string::npos ? std::string::npos : at - start);
        float v = 0.0f;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (ec == std::errc() && end == piece.data() + piece.size() && std::isfinite(v))
            numbers.push_back(v);
        else
            plat::Log::Error("withdrawTips: a range amount is not a number; left out");
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // The list is replaced as a whole, so calling this again does not append the amounts twice.
    usNums = std::move(numbers);
}

float WithdrawNextDayNum::GetUsNum(plat::RandomSource& random) const {
    if (!usNums || usNums->size() < 2) {
        plat::Log::Error("withdrawTips: a range row has no two amounts; 0 used");
        return 0.0f;
    }
    return random.Range((*usNums)[0], (*usNums)[1]);
}

std::vector<WithdrawNum> ReadWithdrawNumRows(const nlohmann::json& rows) {
    return ReadRows<WithdrawNum>(rows);
}

std::vector<WithdrawNextDayNum> ReadWithdrawNextDayNumRows(const nlohmann::json& rows) {
    auto out = ReadRows<WithdrawNextDayNum>(rows);
    for (auto& row : out) row.InitData();
    return out;
}

} // namespace game
