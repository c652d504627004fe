#pragma once
// H5Reward: how an H5 placement pays its cash: booked into the value service (cash, id 0), then flown into the
// balance widget, added to the daily-cash model, and the balance displays refreshed. Also the shared label of
// an offered amount and the search for a node's controls by name.

#include <string>

namespace plat {
class GameObject;
class Transform;
} // namespace plat

namespace game {

// Books `amount` (player's currency) when it is above 0; answers whether anything was booked.
bool BookH5Cash(float amount);
// The cash format of `amount` with two decimals, or the term "Open" when it is 0 or less.
std::string H5RewardLabel(float amount);
// The first descendant of `root` (itself included) named `name`, depth first; null when none.
plat::GameObject* FindDescendant(plat::Transform* root, const std::string& name);
// The exchange rate of the player's country (0 when none is known: nothing is offered).
float H5ExchangeRate();

} // namespace game
