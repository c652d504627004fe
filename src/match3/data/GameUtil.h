#pragma once
// GameUtil: helpers the board, the level popups and the screens share: a weighted random index and the sprite
// names (and sprites) of pieces, boosters and props. Static.

#include "match3/core/Goals.h"
#include "match3/core/Types.h"

#include "platform/engine/Sprite.h"
#include "platform/sys/Random.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Transform;
} // namespace plat

namespace game {

class GoalItem;

class GameUtil {
public:
    GameUtil() = delete;

    // A weighted draw over comma-separated integer weights: r uniform in [1, sum]; the first index whose running
    // total reaches r, or the last index when none does (weights summing to 0). Pieces that are not integers, or
    // negative, count as 0 (logged); an empty text gives 0.
    static int GetAdType(std::string_view weights, plat::RandomSource& random);

    // Sprite names.
    static std::string BlockTypeSpriteName(int blockType);
    static std::string BlockerTypeSpriteName(int blockerType);
    static std::string RocketSpriteName(int colour);
    static std::string DynamiteSpriteName(int colour);
    static std::string CloverSpriteName(int colour);
    // "icon_Prop_Shovel" ... ; the empty name for values outside the four props.
    static std::string GetPropIcon(int propType);

    // The sprites of those names through the sprite manager (null, logged by it, when unknown).
    static plat::SpritePtr GetBlockTypeSprite(BlockType type);
    static plat::SpritePtr GetBlockerTypeSprite(BlockerType type);
    static plat::SpritePtr GetRocketSprite(int colour);
    static plat::SpritePtr GetDynamiteSprite(int colour);
    static plat::SpritePtr GetCloverSprite(int colour);
    static plat::SpritePtr GetPropIconNormalSprite(PropType type);
    static plat::SpritePtr GetPropIconLockSprite(PropType type);

    // One goal counter (resource 10) per goal under `node`, filled with the goal; `isReward` (a cash user) turns
    // coin and cash goals into the user's currency. The counters made, in goal order; they stop at the first
    // that cannot be made.
    static std::vector<GoalItem*> AddGoalItem(const std::vector<CollectBlockGoal>& goals, plat::Transform* node,
                                              bool isReward);
    // The same over a level's goals, keeping the collect-block and collect-blocker ones.
    static std::vector<GoalItem*> AddGoalItem(const std::vector<Goal>& goals, plat::Transform* node, bool isReward);
};

} // namespace game
