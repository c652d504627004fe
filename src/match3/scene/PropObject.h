#pragma once
// The prop objects: a short-lived scene object per used prop, made from its template (resource 32 to 35: shovel,
// rake, lawn mower, basket) that animates over the board while the level scene destroys the prop's pieces. `Prop`
// is the component every prop template carries; `Basket` also flies each piece it collects into itself. Main
// thread.

#include "match3/core/Types.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace game {

class GameScene;

class Prop : public plat::Behaviour {
public:
    // Draw order of a prop over the board, and of a piece flying into the basket.
    static constexpr int kSortingOrder = 50;
    static constexpr int kCollectedSortingOrder = 51;

    PropType type = PropType::Shovel;
    plat::Ref<GameScene> gameScene;
};

class Shovel final : public Prop {};
class Rake final : public Prop {};
class LawnMower final : public Prop {};

class Basket final : public Prop {
public:
    // One sprite name per `BlockType` (set in the template; an empty name shows no sprite).
    std::vector<std::string> blockSprites;

    // A copy of the collected piece: a sprite object (order 51) showing `blockSprites[type]` at `at`; from 0.3 s
    // it shrinks to half size over 0.4 s and flies to the basket over 0.9 s (cubic ease-out), then it goes.
    plat::GameObject* CollectBlock(BlockType type, plat::Vector3 at);
};

// The resource id of a prop's template (any other value gives the shovel's).
int PropPrefabId(PropType type);

} // namespace game
