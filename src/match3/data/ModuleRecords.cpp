/*
 * Binds the JSON keys of three configuration modules to record fields, and turns the records'
 * packed texts into values on demand. The Read functions at the end pass a module's text to
 * MapModule along with the record type, and the MapFields overloads pair each key with the field
 * it fills. Ranges and pair lists stay strings after mapping, so a malformed number shows up in
 * ReadPair or Int when the value is asked for. ApplyWithdrawTricks is a separate step that the
 * readers do not run.
 */
#include "match3/data/ModuleRecords.h"

#include "match3/data/ModuleJson.h"

#include "platform/sys/Log.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace game {

using modulejson::Mapper;

void MapFields(Mapper& m, ADInterval& r);

void MapFields(Mapper& m, AdPopConfig& r) {
    // `time`, `count` and `rewardWeight` are bound as raw text; the draws below parse them on each
    // call.
    m("popSwitch", r.popSwitch)("beginLevel", r.beginLevel)("time", r.time)("count", r.count)(
        "rewardWeight", r.rewardWeight)("adType", r.adType);
}
void MapFields(Mapper& m, StarSettlementConfig& r) {
    m("multiple", r.multiple)("starSettlementCloseBtn_insList", r.starSettlementCloseBtn_insList)("popConfig",
                                                                                                  r.popConfig);
}
void MapFields(Mapper& m, DoubleInfo& r) {
    // The key strings must match the module's spelling exactly, including the capital in
    // "AdWeight" beside "noAdWeight".
    m("id", r.id)("rewardValue", r.rewardValue)("AdWeight", r.AdWeight)("noAdWeight", r.noAdWeight);
}
void MapFields(Mapper& m, StarAddDoubleInfoItem& r) {
    m("rewardValue", r.rewardValue)("AdWeight", r.AdWeight)("noAdWeight", r.noAdWeight);
}
void MapFields(Mapper& m, StarAddDoubleInfo& r) {
    // The packed list is bound as one string here and split only by RewardValueArray().
    m("id", r.id)("rewardValueArray", r.rewardValueArray)("AdWeight", r.AdWeight)("noAdWeight", r.noAdWeight);
}
void MapFields(Mapper& m, GameWinAdControl& r) {
    m("spinBtn_video_begin", r.spinBtn_video_begin)("CloseBtn_ins_begin", r.CloseBtn_ins_begin)(
        "SpinBtn_videoList", r.SpinBtn_videoList)("CloseBtn_insList", r.CloseBtn_insList);
}
void MapFields(Mapper& m, GameWinConfig& r) {
    m("baseRewardList", r.baseRewardList)("star1MultipleList", r.star1MultipleList)(
        "star2MultipleList", r.star2MultipleList)("star3MultipleList", r.star3MultipleList)("adControl", r.adControl);
}
void MapFields(Mapper& m, WithdrawInfo& r) {
    // This tier's key is "secondReduces", while the daily-cash tier below uses "secondReduce"; the
    // two are not interchangeable.
    m("amount", r.amount)("withDrawTypes", r.withDrawTypes)("type", r.type)("unlockLevel", r.unlockLevel)(
        "level", r.level)("taskTime", r.taskTime)("people", r.people)("secondReduces", r.secondReduces)(
        "forward", r.forward)("redeemType", r.redeemType)("duration", r.duration);
}
void MapFields(Mapper& m, WithdrawNextDayCfg& r) {
    m("amount", r.amount)("level", r.level)("adCount", r.adCount)("people", r.people)("secondReduce", r.secondReduce)(
        "forward", r.forward);
}
void MapFields(Mapper& m, ExtraRewardMultiple& r) {
    m("type", r.type)("level", r.level)("value", r.value);
}
void MapFields(Mapper& m, WithdrawConfig& r) {
    // "newExtraRewardMutipleList" is the module's own spelling of the key.
    m("withdrawList", r.withdrawList)("newWithdrawSwitch", r.newWithdrawSwitch)(
        "newWithdrawextraRewardSwitch", r.newWithdrawextraRewardSwitch)("firstSwitch", r.firstSwitch)(
        "newExtraRewardMutipleList", r.newExtraRewardMultipleList)("taskAdSwitch", r.taskAdSwitch)(
        "firstNewWithdrawList", r.firstNewWithdrawList)("normalNewWithdrawList", r.normalNewWithdrawList)(
        "newStateTime", r.newStateTime)("adValue", r.adValue)("multipleWithdrawSwitch", r.multipleWithdrawSwitch)(
        "firstMultipleWithdrawTime", r.firstMultipleWithdrawTime)("multiple", r.multiple)("multipleWithdrawConfig",
                                                                                          r.multipleWithdrawConfig);
}

namespace {

// "a" or "a,b" as numbers of type T, each 0 or more and finite; nullopt otherwise, or with two numbers where
// `pairOnly` asks for exactly two.
template <class T> std::optional<std::pair<T, T>> ReadPair(const std::string& text, bool pairOnly) {
    // Only the first comma splits the text. In "1,2,3" the second piece is "2,3", which fails to
    // parse as a whole, so the text is rejected.
    const size_t comma = text.find(',');
    auto one = [](std::string_view piece) -> std::optional<T> {
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        T v{};
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // Requiring `ptr` to reach the end rejects trailing characters: "3.5" read as int stops at
        // the dot and gives nullopt. An empty piece and an out-of-range number fail here too.
        if (piece.empty() || ec != std::errc{} || ptr != piece.data() + piece.size()) return std::nullopt;
        // Written as a negated `>=` so that NaN fails as well as negatives. from_chars accepts
        // "inf" for floating types, hence the isfinite test.
        if (!(v >= T{0}) || !std::isfinite(static_cast<double>(v))) return std::nullopt;
        return v;
    };
    const std::string_view all(text);
    // Without a comma, `comma` is npos and substr takes the whole text.
    const auto a = one(all.substr(0, comma));
    if (!a) return std::nullopt;
    if (comma == std::string::npos) {
        if (pairOnly) return std::nullopt;
        // A single number becomes a range with equal ends, so "4" gives {4, 4} and the callers
        // return 4 without a draw.
        return std::pair<T, T>{*a, *a};
    }
    const auto b = one(all.substr(comma + 1));
    if (!b) return std::nullopt;
    return std::pair<T, T>{*a, *b};
}

} // namespace

std::optional<int> AdPopConfig::GetNextCreateCDTime(plat::RandomSource& random) const {
    const auto range = ReadPair<int>(time, true);
    if (!range) return std::nullopt;
    // With "5,10" the draw gives 5 to 9. Equal or reversed ends skip the random source: "10,5"
    // gives 10.
    return range->second > range->first ? random.Range(range->first, range->second) : range->first;
}

std::optional<int> AdPopConfig::GetCreateIconCount(plat::RandomSource& random) const {
    const auto range = ReadPair<int>(count, false);
    if (!range) return std::nullopt;
    // A lone "3" arrives as {3, 3} and yields 3; "2,5" yields 2, 3 or 4.
    return range->second > range->first ? random.Range(range->first, range->second) : range->first;
}

std::optional<float> AdPopConfig::GetReward(plat::RandomSource& random) const {
    const auto range = ReadPair<float>(rewardWeight, true);
    if (!range) return std::nullopt;
    // The float ends keep their fractions, so "0.5,1.5" can give any amount between them, and
    // "2,2" gives 2.
    return range->second > range->first ? random.Range(range->first, range->second) : range->first;
}

bool AdPopConfig::Valid() const {
    // Uses the same pair rules as the three draws, so a true result means none of them returns
    // nullopt. The order of the ends is not checked: "10,5" passes.
    return ReadPair<int>(time, true) && ReadPair<int>(count, false) && ReadPair<float>(rewardWeight, true);
}

namespace {

// Parses a whole int32_t with spaces trimmed at both ends. Unlike ReadPair it accepts negative
// numbers; empty text, trailing characters and overflow give nullopt.
std::optional<int32_t> Int(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

// Walks the text from one '|' to the next. For "2,50|3,30" the pieces are "2,50" and "3,30",
// giving items with values 2 and 3 and `noAdWeight` 50 and 30. Order and duplicates are kept.
std::vector<StarAddDoubleInfoItem> StarAddDoubleInfo::RewardValueArray() const {
    std::vector<StarAddDoubleInfoItem> items;
    // Without this return, empty text would reach the loop as one empty piece and be logged as a
    // bad pair.
    if (rewardValueArray.empty()) return items;
    const std::string_view text = rewardValueArray;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('|', start);
        const auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const size_t comma = piece.find(',');
        const auto value = comma == piece.npos ? std::nullopt : Int(piece.substr(0, comma));
        const auto weight = comma == piece.npos ? std::nullopt : Int(piece.substr(comma + 1));
        if (value && weight) {
            StarAddDoubleInfoItem item;
            item.rewardValue = *value;
            // The text carries one weight per value, so `AdWeight` keeps its default of 0 in these
            // items.
            item.noAdWeight = *weight;
            items.push_back(item);
        } else {
            plat::Log::Warning("pass: rewardValueArray of row " + std::to_string(id) + ": bad pair \"" +
                               std::string(piece) + "\" skipped");
        }
        // The test comes after the piece is handled, so the last pair, which has no '|' behind it,
        // is still read. A trailing '|' leaves one empty piece, which is logged and skipped.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

bool GameWinAdControl::SpinBtnNeedVideo(int level, plat::Prefs& prefs) const {
    // Returning before CountdownDue keeps levels below the begin level away from the stored
    // countdown.
    if (level < spinBtn_video_begin) return false;
    return CountdownDue(prefs, kGameWinSpinBtnNeedInsKey, level, SpinBtn_videoList);
}

bool GameWinAdControl::CloseBtnNeedIns(int level, plat::Prefs& prefs) const {
    // The close button has its own begin level, key and interval list, so its countdown is kept
    // apart from the spin button's.
    if (level < CloseBtn_ins_begin) return false;
    return CountdownDue(prefs, kGameWinCloseBtnNeedInsKey, level, CloseBtn_insList);
}

void ApplyWithdrawTricks(WithdrawConfig& config, plat::Prefs& prefs) {
    // -1 stands for "nothing stored yet", so it cannot serve as a real switch value.
    const int stored = prefs.GetInt(kWithdrawTricksKey, -1);
    if (stored == -1) {
        prefs.SetInt(kWithdrawTricksKey, config.newWithdrawSwitch);
    } else {
        // If 1 was stored on the first run and the module now sends 0, the record is set back to
        // 1.
        config.newWithdrawSwitch = stored;
    }
}

StarSettlementConfig ReadStarSettlementConfig(const std::string& text) {
    return modulejson::MapModule<StarSettlementConfig>("star", text);
}

GameWinConfig ReadGameWinConfig(const std::string& text) {
    return modulejson::MapModule<GameWinConfig>("pass", text);
}

WithdrawConfig ReadWithdrawConfig(const std::string& text, bool* mapped) {
    // `mapped` goes straight through to MapModule; check it before passing the record to
    // ApplyWithdrawTricks, which would store whatever switch the record holds.
    return modulejson::MapModule<WithdrawConfig>("common", text, mapped);
}

} // namespace game
