#pragma once
// Small helpers the screens share: the binder of a panel, the user's cash flag, the level counter and the
// player's country exchange entry as the SDK reports them.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "rewards/Records.h"

#include <string>

namespace game::screens {

// The panel's binder (on its root object), or null.
PrefabBinder* Binder(const BasePanel& panel);
// The object bound by `name`, whether the binder holds the object or one of its components; null (logged) when
// the name is not bound.
plat::GameObject* BoundObject(const PrefabBinder& binder, const std::string& name);
// Shows or hides the object bound by `name`, whether the binder holds the object or one of its components.
void SetBoundActive(const PrefabBinder& binder, const std::string& name, bool active);
// The SDK user record's `reward` flag; false before login.
bool IsRewardUser();
// The level counter the main view shows (the level manager's, else the stored one).
int LevelCounter();
// The player's country exchange entry (rate 1 and no symbol before the value service runs).
Oriel::CountryExchange CountryExchangeEntry();
// The server-clock date as "yyyy-MM-dd".
std::string Today();
// Gives the English text to the screens' terms that are names rather than sentences ("WithdrawQueue", ...), so no
// screen shows a term's name; a term that already has a text in English keeps it.
void AddEnglishTerms();

} // namespace game::screens
