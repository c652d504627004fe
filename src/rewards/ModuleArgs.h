#pragma once
// Module arguments: one flat list of alternating keys and values (key, value, key, value), as the game passes
// them to a module's fetch and settlement: {"rewardTypes", std::vector<int>{8}} or {"discount", 2.5}.

#include "rewards/Records.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Oriel {

// One element of an argument list; std::monostate stands for null.
using ModuleArg = std::variant<std::monostate, bool, int, double, std::string, std::vector<int>, RewardList>;
using ModuleArgs = std::vector<ModuleArg>;

// The keys a module reads.
namespace ArgKey {
inline constexpr const char* kRewardTypes = "rewardTypes"; // int list: the types to draw, one reward each
inline constexpr const char* kDiscount = "discount";       // number: factor on every amount
inline constexpr const char* kRewardList = "rewardInfos";  // reward list: which held-back rewards to book
inline constexpr const char* kIndex = "index";             // number: the use index that selects the ad row
inline constexpr const char* kRestart = "restart";         // flag: a fetch first sets the use count to 0
inline constexpr const char* kRewardId = "rewardId";       // number: the id to draw for several-id types
inline constexpr const char* kMoveNext = "moveNext";       // flag: a fetch counts as a use
} // namespace ArgKey

// The element after the first element equal to the text `key` (a value equal to the key text matches too);
// nullptr when there is none or the match is the last element.
const ModuleArg* GetArg(std::string_view key, const ModuleArgs& args);

// General conversions: numbers round to the nearest integer (ties to even), texts are parsed, flags are 1 or 0;
// nullopt when the value does not convert (null included).
std::optional<int> ArgToInt(const ModuleArg& value);
std::optional<float> ArgToFloat(const ModuleArg& value);
// Flags, non-zero numbers, and the texts "true"/"false" in any letter case.
std::optional<bool> ArgToBool(const ModuleArg& value);

} // namespace Oriel
