#pragma once
// Small helpers the cash screens share: the player's country exchange entry with a usable rate, and a text or
// active flag set on a bound child only when the template has it.

#include "cash/ports/GuideFlagsPort.h"
#include "framework/CountryExchange.h"

#include <string>
#include <vector>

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

// The localised term with its "{0}", "{1}", ... filled from `args`; a translation that does not format is logged
// and the term is shown as it is.
std::string FormatTerm(const std::string& term, const std::vector<std::string>& args);

// A single-precision number in its shortest decimal form (10, 2.5).
std::string DecimalText(float value);

// A withdrawal guide flag through the installed guide flags; false (and a set dropped) without them.
bool GetGuideFlag(WithdrawGuideFlag flag);
// Marks the flag done and saves the guide data.
void SetGuideFlag(WithdrawGuideFlag flag);

// Sets the text of a bound Text when the name is bound; nothing (and no log line) otherwise.
void SetTextIfBound(const PrefabBinder& binder, const std::string& name, const std::string& text);
// Sets the value of a bound Slider when the name is bound.
void SetSliderIfBound(const PrefabBinder& binder, const std::string& name, double value);
// Shows the toggle picture of payout way `way` in the bound image `name`; no picture for -1 or a way the current
// language has no picture for.
void ShowWayToggleSprite(const PrefabBinder& binder, const std::string& name, int way);

// Shows or hides a bound object when the name is bound.
void SetActiveIfBound(const PrefabBinder& binder, const std::string& name, bool on);

} // namespace game
