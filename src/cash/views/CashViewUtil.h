#pragma once
// Small helpers the cash screens share: the player's country exchange entry with a usable rate, and a text or
// active flag set on a bound child only when the template has it.

#include "framework/CountryExchange.h"

#include <string>

namespace plat {
class GameObject;
}

namespace game {

class PrefabBinder;

// The installed country exchange entry; an empty entry with rate 1 when none is installed, and rate 1 in place of
// a rate of 0 or less.
CountryExchange CashCountryExchange();

// The level counter (1 before the level manager exists).
int CashLevelCounter();

// The scene object of whatever `name` is bound to (an object or one of its components); null when unbound.
plat::GameObject* BoundObject(const PrefabBinder& binder, const std::string& name);

// Sets the text of a bound Text when the name is bound; nothing (and no log line) otherwise.
void SetTextIfBound(const PrefabBinder& binder, const std::string& name, const std::string& text);
// Shows or hides a bound object when the name is bound.
void SetActiveIfBound(const PrefabBinder& binder, const std::string& name, bool on);

} // namespace game
