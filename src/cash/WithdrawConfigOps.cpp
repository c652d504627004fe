/*
 * Turns the configuration's range, segment and weight texts into numbers, and picks tiers,
 * multipliers and task types from its lists. Split() and ReadInt() sit under the text readers: one
 * cuts a text without copying, the other accepts a piece only as a whole integer. Draws go through
 * a RandomSource that the caller can replace. The one thing stored here is a preference that
 * remembers which multiplier was handed out last.
 */
#include "cash/WithdrawConfigOps.h"

#include "cash/WithdrawSettings.h"
#include "framework/ports/CountryExchangePort.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace game {

namespace {

// The pieces are views into `text`, so they may not outlive it. Empty pieces are kept: "5,,7"
// gives three, and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

// Spaces around the number and a leading plus are stripped first, because from_chars accepts
// neither; "12x", an empty piece and a value beyond int give nullopt.
std::optional<int> ReadInt(std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    return value;
}

} // namespace

plat::RandomSource& WithdrawRandom() {
    return plat::Random::Shared().Stream("withdraw");
}

int RandomRange(const std::string& rangeText, const char* what, plat::RandomSource& random) {
    const auto pieces = Split(rangeText, ',');
    std::optional<int> lo = pieces.size() >= 2 ? ReadInt(pieces[0]) : std::nullopt;
    std::optional<int> hi = pieces.size() >= 2 ? ReadInt(pieces[1]) : std::nullopt;
    if (!lo || !hi) {
        plat::Log::Error(std::string("Withdraw: the range ") + what + " is not \"min,max\"; 0 used");
        return 0;
    }
    int min = *lo, max = *hi;
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    // [min, max] as the half-open [min, max + 1), without overflowing at the top of the range.
    if (max == std::numeric_limits<int>::max()) return random.Range(min - 1, max) + 1;
    return random.Range(min, max + 1);
}

std::vector<QueueSegment> ParseSecondReduces(const std::string& text) {
    std::vector<QueueSegment> segments;
    // Split() would give one empty piece here, which would be logged as a bad segment; an empty
    // text simply means no segments.
    if (text.empty()) return segments;
    for (std::string_view piece : Split(text, '|')) {
        const auto parts = Split(piece, ',');
        std::optional<int> t, a, b;
        if (parts.size() >= 3) {
            t = ReadInt(parts[0]);
            a = ReadInt(parts[1]);
            b = ReadInt(parts[2]);
        }
        if (!t || !a || !b) {
            plat::Log::Error("Withdraw: a queue segment is not \"t,a,b\"; segment skipped");
            continue;
        }
        segments.push_back({*t, *a, *b});
    }
    return segments;
}

// Adds up the segments in order, with `previous` holding where the last one ended, so segment ends
// are expected to rise. For "60,1,2|120,1,4" and 90 seconds: 60 x 0.5 = 30 from the first, (90 -
// 60) x 0.25 = 7.5 cut to 7 from the second, 37 in all. After 200 seconds it is 30 + 15 + 80 x
// 0.25 = 65.
long long QueueTimeReduction(const std::vector<QueueSegment>& segments, double elapsed, bool singlePrecision) {
    long long sub = 0;
    const float elapsedF = static_cast<float>(elapsed);
    int previous = 0;
    auto rate = [](const QueueSegment& s, float& r) {
        if (s.b <= 0) {
            plat::Log::Error("Withdraw: a queue segment with a width of " + std::to_string(s.b) +
                             " seconds removes no one");
            return false;
        }
        r = static_cast<float>(s.a) / static_cast<float>(s.b);
        return true;
    };
    // The bounds keep the cast to long long defined; a part that is not finite counts as 0.
    auto truncated = [](double v) -> long long {
        if (!std::isfinite(v)) return 0;
        if (v > 9e18) return static_cast<long long>(9e18);
        if (v < -9e18) return static_cast<long long>(-9e18);
        return static_cast<long long>(std::trunc(v));
    };
    for (const auto& s : segments) {
        float r = 0.0f;
        const bool usable = rate(s, r);
        if (elapsed < s.t) {
            if (usable) {
                if (singlePrecision) {
                    const float part = (elapsedF - static_cast<float>(previous)) * r;
                    sub += truncated(part);
                } else {
                    sub += truncated((elapsed - previous) * static_cast<double>(r));
                }
            }
            return sub;
        }
        if (usable) {
            const float whole = r * static_cast<float>(s.t - previous);
            sub += truncated(whole);
        }
        // Moved on for an unusable segment too, so its time span is passed over and not charged to
        // the next one.
        previous = s.t;
    }
    // Past the last end its rate keeps running from that end; at exactly that end the loop has
    // already counted everything.
    if (!segments.empty() && elapsed > segments.back().t) {
        float r = 0.0f;
        if (rate(segments.back(), r)) {
            if (singlePrecision) {
                const float part = (elapsedF - static_cast<float>(segments.back().t)) * r;
                sub += truncated(part);
            } else {
                sub += truncated((elapsed - segments.back().t) * static_cast<double>(r));
            }
        }
    }
    return sub;
}

// Relies on the rows being sorted by rising amount. With rows 10, 20 and 50, an amount of 60 at a
// rate of 2 is 30 in base units; 50 is the first row above it, so the row of 20 is returned.
std::optional<WithdrawNextDayCfg> FindNewWithdrawCfg(const std::vector<WithdrawNextDayCfg>& list, double amount,
                                                     float exchangeRate) {
    if (list.empty()) {
        plat::Log::Error("Withdraw: the daily-cash tier list is empty");
        return std::nullopt;
    }
    double rate = static_cast<double>(exchangeRate);
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        plat::Log::Error("Withdraw: exchange rate " + std::to_string(rate) + " refused; 1 used");
        rate = 1.0;
    }
    const double base = amount / rate;
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<double>(list[i].amount) > base) {
            if (i > 0) return list[i - 1];
            break;
        }
    }
    return list.back();
}

float PlayerExchangeRate() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    return source == nullptr ? 1.0f : source->GetCountryExchange().exchangeRate;
}

std::optional<WithdrawNextDayCfg> GetFirstNewWithdrawCfg(const WithdrawConfig& config, double amount) {
    return FindNewWithdrawCfg(config.firstNewWithdrawList, amount, PlayerExchangeRate());
}

std::optional<WithdrawNextDayCfg> GetNormalNewWithdrawCfg(const WithdrawConfig& config, double amount) {
    return FindNewWithdrawCfg(config.normalNewWithdrawList, amount, PlayerExchangeRate());
}

// In list mode a call moves the stored position on even if the caller drops the result, so call it
// once per new period. With three entries the positions run 0, 1, 2, 0. The short-period mode
// leaves the preference alone.
std::optional<ExtraRewardMultiple> GetExtraRewardMultiple(const WithdrawConfig& config) {
    if (config.multipleWithdrawSwitch == 1) {
        if (config.multipleWithdrawConfig.empty()) {
            plat::Log::Error("Withdraw: multipleWithdrawConfig is empty; no multiplier");
            return std::nullopt;
        }
        return config.multipleWithdrawConfig.front();
    }
    const auto& list = config.newExtraRewardMultipleList;
    if (list.empty()) {
        plat::Log::Error("Withdraw: newExtraRewardMutipleList is empty; no multiplier");
        return std::nullopt;
    }
    auto& prefs = plat::Prefs::Current();
    int index = 0;
    if (prefs.HasKey(WithdrawSettings::kExtraRewardMultipleListIndex)) {
        index = prefs.GetInt(WithdrawSettings::kExtraRewardMultipleListIndex, -1) + 1;
        // A stored position outside the list (a shorter list, a damaged value) starts again at the first entry.
        if (index < 0 || static_cast<size_t>(index) >= list.size()) index = 0;
    }
    prefs.SetInt(WithdrawSettings::kExtraRewardMultipleListIndex, index);
    return list[static_cast<size_t>(index)];
}

// Weights "3,7" give a draw from 1 to 10. Draws 1 and 2 fall below zero at the first weight, 3 to
// 9 at the second, and 10 ends at exactly zero and falls through to 1: three chances against
// seven.
int RandomCashTodayTaskType(const WithdrawConfig& config, plat::RandomSource& random) {
    std::vector<int> weights;
    long long sum = 0;
    for (std::string_view piece : Split(config.taskAdSwitch, ',')) {
        std::optional<int> w = ReadInt(piece);
        if (!w || *w < 0) {
            plat::Log::Error("Withdraw: a weight of taskAdSwitch is not a whole number of 0 or more; 0 used");
            w = 0;
        }
        weights.push_back(*w);
        sum += *w;
    }
    // Leaves room for the + 1 of the half-open draw below.
    if (sum > std::numeric_limits<int>::max() - 1) sum = std::numeric_limits<int>::max() - 1;
    int a = sum == 0 ? 1 : random.Range(1, static_cast<int>(sum) + 1);
    for (size_t i = 0; i < weights.size(); ++i) {
        a -= weights[i];
        if (a < 0) return static_cast<int>(i) + 1;
    }
    return 1;
}

} // namespace game
