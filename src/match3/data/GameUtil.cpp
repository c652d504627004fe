/*
 * Turns plain numbers into choices and sprite names: a weighted draw over a text of weights,
 * look-ups from piece, booster and prop numbers to names, and goal counters made and filled in
 * turn. The sprite functions ask the matching name function and pass its result to the sprite
 * manager, so a name is decided in one place only. Nothing here keeps state between calls; the
 * draw takes its random source from the caller.
 */
#include "match3/data/GameUtil.h"

#include "match3/play/GoalItem.h"

#include "framework/SpriteManager.h"

#include "platform/sys/Log.h"

#include <charconv>
#include <climits>
#include <vector>

namespace game {

namespace {

constexpr const char* kOutlight = "icon_ptqz_outlight";

// The array reference fixes each table at six names at compile time, in step with the range check.
// A colour outside 0 to 5 gives the outlight name instead of reading past the table.
std::string ByColour(int colour, const char* const (&names)[6]) {
    return colour >= 0 && colour < 6 ? names[colour] : kOutlight;
}

plat::SpritePtr Sprite(const std::string& name) {
    return SpriteManager::instance().GetSprite(name);
}

} // namespace

// Splits the text at commas, adds up the weights and walks them again until the running total
// reaches r. With "10,30,60" the sum is 100; r = 35 is above 10 but not above 40, so index 1 is
// returned, as for each r from 11 to 40.
int GameUtil::GetAdType(std::string_view weights, plat::RandomSource& random) {
    std::vector<long long> w;
    size_t start = 0;
    while (true) {
        const size_t end = weights.find(',', start);
        auto piece = weights.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        int v = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The number must fill the whole piece, so "1.5", "+5" and a value too large for an int
        // count as 0. The 0 is still added to the list, which keeps the later weights at their own
        // index.
        if (piece.empty() || ec != std::errc{} || ptr != piece.data() + piece.size() || v < 0) {
            plat::Log::Warning("GetAdType: weight \"" + std::string(piece) + "\" counted as 0");
            v = 0;
        }
        w.push_back(v);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    long long sum = 0;
    for (const auto v : w) sum += v;
    // Without a positive sum there is no range to draw from, so the last index is returned and the
    // random source is not used.
    if (sum <= 0) return static_cast<int>(w.size()) - 1;
    // The sum is cut to INT32_MAX - 1 so that adding 1 for the upper bound still fits an int.
    const int r = random.Range(1, static_cast<int>(std::min<long long>(sum, INT32_MAX - 1)) + 1);
    long long running = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        running += w[i];
        // Since r is at least 1, an entry of weight 0 is never picked: it leaves the running total
        // where it was, still below r.
        if (running >= r) return static_cast<int>(i);
    }
    return static_cast<int>(w.size()) - 1;
}

// A value without a case, 0 among them, gives the yellow name, so the result is never empty.
std::string GameUtil::BlockTypeSpriteName(int blockType) {
    switch (blockType) {
    case 1:
        return "icon_ptqz_green";
    case 2:
        return "icon_ptqz_blue";
    case 3:
        return "icon_ptqz_orange";
    case 4:
        return "icon_ptqz_purple";
    case 5:
        return "icon_ptqz_red";
    case 11:
        return "icon_coins_01";
    case 12:
        return "icon_coins_02";
    default:
        return "icon_ptqz_yellow";
    }
}

std::string GameUtil::BlockerTypeSpriteName(int) {
    return kOutlight;
}

std::string GameUtil::RocketSpriteName(int colour) {
    // The position in the table is the colour, and the numbers in the names do not follow it:
    // colour 0 gives 29, colour 1 gives 24. Sorting the names would change the pictures.
    static const char* const names[6] = {"icon_tsqz_29", "icon_tsqz_24", "icon_tsqz_25",
                                         "icon_tsqz_28", "icon_tsqz_26", "icon_tsqz_30"};
    return ByColour(colour, names);
}

std::string GameUtil::DynamiteSpriteName(int colour) {
    static const char* const names[6] = {"icon_tsqz_36", "icon_tsqz_31", "icon_tsqz_32",
                                         "icon_tsqz_35", "icon_tsqz_33", "icon_tsqz_37"};
    return ByColour(colour, names);
}

std::string GameUtil::CloverSpriteName(int colour) {
    static const char* const names[6] = {"icon_tsqz_43", "icon_tsqz_38", "icon_tsqz_39",
                                         "icon_tsqz_42", "icon_tsqz_40", "icon_tsqz_44"};
    return ByColour(colour, names);
}

std::string GameUtil::GetPropIcon(int propType) {
    switch (propType) {
    case 0:
        return "icon_Prop_Shovel";
    case 1:
        return "icon_Prop_Rake";
    case 2:
        return "icon_Prop_LawnMower";
    case 3:
        return "icon_Prop_Basket";
    default:
        return {};
    }
}

plat::SpritePtr GameUtil::GetBlockTypeSprite(BlockType type) {
    return Sprite(BlockTypeSpriteName(static_cast<int>(type)));
}
plat::SpritePtr GameUtil::GetBlockerTypeSprite(BlockerType type) {
    return Sprite(BlockerTypeSpriteName(static_cast<int>(type)));
}
plat::SpritePtr GameUtil::GetRocketSprite(int colour) {
    return Sprite(RocketSpriteName(colour));
}
plat::SpritePtr GameUtil::GetDynamiteSprite(int colour) {
    return Sprite(DynamiteSpriteName(colour));
}
plat::SpritePtr GameUtil::GetCloverSprite(int colour) {
    return Sprite(CloverSpriteName(colour));
}
plat::SpritePtr GameUtil::GetPropIconNormalSprite(PropType type) {
    return Sprite(GetPropIcon(static_cast<int>(type)));
}
plat::SpritePtr GameUtil::GetPropIconLockSprite(PropType type) {
    // The suffix is added to whatever name comes back, so prop 1 gives "icon_Prop_Rake_02", and a
    // value outside the four props gives "_02", not an empty name.
    return Sprite(GetPropIcon(static_cast<int>(type)) + "_02");
}

std::vector<GoalItem*> GameUtil::AddGoalItem(const std::vector<CollectBlockGoal>& goals, plat::Transform* node,
                                             bool isReward) {
    return AddGoalItem(std::vector<Goal>(goals.begin(), goals.end()), node, isReward);
}

std::vector<GoalItem*> GameUtil::AddGoalItem(const std::vector<Goal>& goals, plat::Transform* node, bool isReward) {
    std::vector<GoalItem*> made;
    // A level's goals are all collect-block or collect-blocker goals, the two kinds a counter shows.
    for (const Goal& goal : goals) {
        GoalItem* item = GoalItem::Create(node);
        // Stopping here, rather than skipping, keeps made[i] the counter of goals[i]; the result
        // may be shorter than the goal list.
        if (!item) break;
        item->Fill(goal, isReward);
        made.push_back(item);
    }
    return made;
}

} // namespace game
