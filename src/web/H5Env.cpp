/*
 * Answers each question in the same two steps: an installed function is called if there is one,
 * otherwise the value comes from the SDK, the level manager, the clock or the network check. H5Env
 * caches nothing, so two calls in a row may differ. The static methods share one installed set for
 * the whole process.
 */
#include "web/H5Env.h"

#include "framework/TimeUtil.h"
#include "match3/data/VelmothManager.h"
#include "platform/net/Reachability.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

namespace game {

namespace {

// Built at the first call, so static initialisation order does not matter; returned by reference
// because Install and Reset assign through it.
H5EnvValues& Installed() {
    static H5EnvValues values;
    return values;
}

} // namespace

int H5Env::activeDays() {
    if (Installed().activeDays) return Installed().activeDays();
    const auto* user = Tarnwick::TWBase::GetUserInfo();
    // Without a user record the day is 0, so tests such as `activeDays() < 2` hold.
    return user ? user->activeDays : 0;
}

std::string H5Env::country() {
    if (Installed().country) return Installed().country();
    const auto* user = Tarnwick::TWBase::GetUserInfo();
    return user && user->country ? *user->country : std::string();
}

bool H5Env::cashUser() {
    if (Installed().cashUser) return Installed().cashUser();
    const auto* user = Tarnwick::TWBase::GetUserInfo();
    return user && user->reward();
}

int H5Env::level() {
    if (Installed().level) return Installed().level();
    const auto* manager = VelmothManager::instance.Get();
    return manager ? manager->lastSelectedLevel : 1;
}

std::string H5Env::gaid() {
    if (Installed().gaid) return Installed().gaid();
    return Tarnwick::PhoneInfoWrapper::gaid().value_or(std::string());
}

std::string H5Env::channel() {
    if (Installed().channel) return Installed().channel();
    return Tarnwick::PhoneInfoWrapper::conversionData().channel;
}

int H5Env::hour() {
    if (Installed().hour) return Installed().hour();
    // Unsynced, the clock's hour is no hour of the day: -1 lies in no hour range, so no hour-bound page is chosen.
    if (!TimeUtil::IsSynced()) return -1;
    return TimeUtil::GetRealDateTime().Hour();
}

bool H5Env::reachable() {
    if (Installed().reachable) return Installed().reachable();
    return plat::Reachability::IsReachable();
}

float H5Env::exchangeRate() {
    if (Installed().exchangeRate) return Installed().exchangeRate();
    return Tarnwick::SDK::GetCountryExchange().exchangeRate;
}

std::string H5Env::module(const std::string& name) {
    if (Installed().module) return Installed().module(name);
    return Tarnwick::SDK::GetExtraJson(name);
}

// The whole set is replaced: installing only `level` after an earlier `country` puts `country`
// back on its default source.
void H5Env::Install(H5EnvValues values) { Installed() = std::move(values); }
void H5Env::Reset() { Installed() = H5EnvValues{}; }

} // namespace game
