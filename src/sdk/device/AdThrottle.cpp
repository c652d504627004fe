/*
 * Keeps a unit's show and click counters in the preferences and judges from them whether the unit
 * is blocked. Reads and writes build their key through Key, which asks for the user's activeDays
 * each time, so the counters change over as soon as that number does. CheckThrottle writes nothing
 * and remembers no verdict: it works everything out again from the configuration and the stored
 * counters. An impression or click therefore has to be added before the check that should take it
 * into account.
 */
#include "sdk/device/AdThrottle.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"

#include <cmath>
#include <limits>

namespace Tarnwick {

AdThrottle::AdThrottle(ThrottleConfig config) : m_config(std::move(config)) {
    // Built from m_config because `config` has already been moved from.
    m_keyPrefix = m_config.videoID + m_config.insID;
}

// With the prefix "v1i2" and activeDays 3 the show key is "v1i2_throttle_show_3". Without a user
// record the day is 0.
std::string AdThrottle::Key(std::string_view infix) const {
    const UserInfo* user = TWBase::GetUserInfo();
    return m_keyPrefix + std::string(infix) + std::to_string(user ? user->activeDays : 0);
}

int AdThrottle::DailyShowCount() const {
    return plat::Prefs::Current().GetInt(Key(kShowInfix), 0);
}

int AdThrottle::DailyClickCount() const {
    return plat::Prefs::Current().GetInt(Key(kClickInfix), 0);
}

// All or nothing: one element that is no int makes the whole list count as empty. A missing text
// returns early without the warning. The next AddDailyMultiClickCount that records something
// writes over an unreadable text.
std::vector<int> AdThrottle::DailyMultiClicks() const {
    const std::string text = plat::Prefs::Current().GetString(Key(kMultiClickInfix));
    if (text.empty()) return {};
    const Json j = WithinJsonDepth(text) ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
    std::vector<int> out;
    bool readable = j.is_array();
    for (size_t i = 0; readable && i < j.size(); ++i) {
        const Json& v = j[i];
        readable = v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int>::max();
        if (readable) out.push_back(static_cast<int>(v.get<int64_t>()));
    }
    if (readable) return out;
    plat::Log::Warning("AdThrottle: the stored click list of unit " + m_config.videoID + " does not read; counted as empty");
    return {};
}

void AdThrottle::AddDailyShowCount() {
    const int shows = DailyShowCount();
    // An absent counter reads as 0, so the first show stores 1. At the largest int the counter
    // stands still, since adding 1 would overflow.
    if (shows < std::numeric_limits<int>::max()) plat::Prefs::Current().SetInt(Key(kShowInfix), shows + 1);
}

void AdThrottle::AddDailyClickCount() {
    const int clicks = DailyClickCount();
    if (clicks < std::numeric_limits<int>::max()) plat::Prefs::Current().SetInt(Key(kClickInfix), clicks + 1);
}

void AdThrottle::AddDailyMultiClickCount(const std::optional<std::string>& networkName, int count) {
    if (!CheckNetworkNameControlled(networkName) || count <= 0) return;
    auto list = DailyMultiClicks();
    // The whole list is read, extended and written back: a stored [2] and a count of 3 give [2,3].
    // Shows without clicks leave no entry, so the length of the list is not the number of shows.
    list.push_back(count);
    Json j = Json::array();
    for (int v : list) j.push_back(v);
    plat::Prefs::Current().SetString(Key(kMultiClickInfix), j.dump());
    plat::Log::Info("AdThrottle: unit " + m_config.videoID + " show drew " + std::to_string(count) + " clicks");
}

bool AdThrottle::CheckNetworkNameControlled(const std::optional<std::string>& networkName) const {
    if (!networkName || networkName->empty() || !m_config.networkNames) return false;
    // An empty piece (two '#' in a row, or one at an end) is contained in every name: it controls every network.
    for (const auto& name : *m_config.networkNames)
        if (name.empty() || StringCategory::ContainsIgnoreCase(*networkName, name)) return true;
    return false;
}

// The tests run in order and the first that applies logs its reason and blocks; the later ones are
// then not evaluated.
bool AdThrottle::CheckThrottle(const std::string& scene) const {
    const ThrottleConfig& c = m_config;
    if (c.isDefault) return false;
    // Needs both a configured placement text and a scene, so CheckThrottle("") skips this test.
    if (!c.adSceneStr.empty() && !scene.empty() && !ContainsNonEmptyIgnoreCase(c.adSceneStr, scene)) {
        plat::Log::Info("AdThrottle: unit " + c.videoID + " does not serve the placement " + scene);
        return true;
    }
    const int shows = DailyShowCount();
    // A negative maxDisplay means no limit, while 0 blocks from the start, because 0 shows already
    // reach it.
    if (c.maxDisplay >= 0 && shows >= c.maxDisplay) {
        plat::Log::Info("AdThrottle: unit " + c.videoID + " reached its shows of the day (" + std::to_string(shows) +
                        " of " + std::to_string(c.maxDisplay) + ")");
        return true;
    }
    const std::string& channel = PhoneInfoWrapper::conversionData().channel;
    if (!c.invalidChannelStr.empty() && ContainsNonEmptyIgnoreCase(c.invalidChannelStr, channel)) {
        plat::Log::Info("AdThrottle: unit " + c.videoID + " is blocked for the channel " + channel);
        return true;
    }
    const int clicks = DailyClickCount();
    // Single precision, as the rule is defined: with no shows a click makes the rate infinite, none makes it NaN.
    const float rate = shows != 0 ? static_cast<float>(clicks) * 100.0f / static_cast<float>(shows)
                       : clicks > 0 ? std::numeric_limits<float>::infinity()
                                    : std::numeric_limits<float>::quiet_NaN();
    // 5 clicks on 20 shows give 25, which blocks at a maximum rate of 25 or less. NaN compares
    // false, so a unit with neither shows nor clicks passes here even when the minimum count is 0.
    if (shows >= c.illegalClickRate_MinCount && rate >= static_cast<float>(c.illegalClickRate_MaxRate)) {
        plat::Log::Info("AdThrottle: unit " + c.videoID + " click rate too high (" + std::to_string(shows) +
                        " shows, " + std::to_string(rate) + "%)");
        return true;
    }
    // With a click limit of 4 the list [1,4,5] holds two over-clicked shows, which blocks when
    // MinShowCount is 2. A MinShowCount of 0 or less blocks even with an empty list.
    int overClicked = 0;
    for (int v : DailyMultiClicks())
        if (v >= c.illegalMultiClick_MaxClickCount) ++overClicked;
    if (overClicked >= c.illegalMultiClick_MinShowCount) {
        plat::Log::Info("AdThrottle: unit " + c.videoID + " has " + std::to_string(overClicked) +
                        " over-clicked shows (limit " + std::to_string(c.illegalMultiClick_MinShowCount) + ")");
        return true;
    }
    return false;
}

} // namespace Tarnwick
