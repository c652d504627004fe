#pragma once
// AdThrottle: the per-unit, per-active-day counters of one ad unit (shows, clicks, clicks of each show) and the
// answer whether the unit must stop loading and showing (CheckThrottle). The counters live in the preferences
// under the unit's videoID + insID, a counter infix and the user record's activeDays, so every active day starts
// from zero and past days stay stored.
//
// How to use it (ad wrappers): one AdThrottle per unit over its ThrottleConfig;
//   at each impression   if (t.CheckNetworkNameControlled(network)) t.AddDailyShowCount();
//   at each click        if (t.CheckNetworkNameControlled(network)) t.AddDailyClickCount();
//   at each close        t.AddDailyMultiClickCount(network, clicksOfThatShow);
//   at set-up and after each close  t.CheckThrottle("")   before each show  t.CheckThrottle(placement)
// Main thread only.

#include "sdk/device/ThrottleConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class AdThrottle {
public:
    static constexpr std::string_view kShowInfix = "_throttle_show_";
    static constexpr std::string_view kClickInfix = "_throttle_click_";
    static constexpr std::string_view kMultiClickInfix = "_throttle_multiclick_";

    explicit AdThrottle(ThrottleConfig config);

    const ThrottleConfig& Config() const { return m_config; }

    void AddDailyShowCount();
    void AddDailyClickCount();
    // Appends `count` to today's list when the network is controlled and count > 0; otherwise nothing.
    void AddDailyMultiClickCount(const std::optional<std::string>& networkName, int count);
    // True when `networkName` contains one of the controlled names (case-blind); an empty entry of the list is
    // contained in every name, so it controls every network. An empty or absent name and an absent list match
    // nothing.
    bool CheckNetworkNameControlled(const std::optional<std::string>& networkName) const;
    // True when the unit is blocked for `scene` (empty: no placement).
    bool CheckThrottle(const std::string& scene) const;

    // Today's counters (diagnostics and tests).
    int DailyShowCount() const;
    int DailyClickCount() const;
    std::vector<int> DailyMultiClicks() const;

private:
    std::string Key(std::string_view infix) const;

    ThrottleConfig m_config;
    std::string m_keyPrefix;
};

} // namespace Tarnwick
