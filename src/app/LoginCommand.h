#pragma once
// `tapblast login`: starts the SDK as the game's boot does (device id, attribution, account login, strategy
// fields, value service) against the embedded local backend, or `--server URL`, on the data directory, and
// prints the user record as one JSON line.

#include "app/Commands.h"

#include <string>

namespace Tarnwick {
class UserInfo;
}

namespace game {

Command LoginCommand();

// The user record as one compact JSON object (absent texts as null).
std::string UserRecordJson(const Tarnwick::UserInfo& user);

} // namespace game
