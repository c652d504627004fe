#pragma once
// Social: the sharing helpers the game calls; for now the player's invite link.

#include "sdk/device/AppsFlyerTrackerCallbacks.h"

#include <string>

namespace Tarnwick {

class Social {
public:
    // An invite link with the SDK settings' one-link id.
    static void FetchInviteLink(const std::string& inviteCode, AppsFlyerTrackerCallbacks::InviteLinkCallback done);
};

} // namespace Tarnwick
