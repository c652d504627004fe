/*
 * Passes the configured one-link id, the invite code and the caller's callback on to the
 * attribution wrapper.
 */
#include "sdk/device/Social.h"

#include "sdk/backend/TWConfig.h"

#include <utility>

namespace Tarnwick {

void Social::FetchInviteLink(const std::string& inviteCode, AppsFlyerTrackerCallbacks::InviteLinkCallback done) {
    AppsFlyerTrackerCallbacks::GenerateInviteLink(TWConfig::Instance().oneLinkID, inviteCode, std::move(done));
}

} // namespace Tarnwick
