#pragma once
// ThrottleConfig: one ad unit's ids at the networks and the rules that limit it (shows per active day, click rate,
// over-clicked shows, placements, blocked channels, the networks whose events count). It is one object of the
// "configs" list of the backend's "ADThrottle" configuration and of the "Mediation" strategy.
//
// How to use it (ad mediation and wrappers)
//   - From the backend:  auto list = ReadThrottleConfigList(text, &error);   // {"configs":[{...}, ...]}
//     nullopt (with `error`) when the text is no object with a "configs" list or any entry does not read; the
//     caller then keeps what it had.
//   - Built in code:     ThrottleConfig c; c.videoID = ...; c.SetIllegalClickRate("9999#99999"); c.isDefault = true;
//   - Per unit:          AdThrottle throttle(c);  (AdThrottle.h)
//
// A rule that a text leaves out never blocks (maxDisplay -1, pairs 9999#99999), so a short configuration does
// not stop a unit by accident.

#include "sdk/backend/RecordJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

struct ThrottleConfig {
    double floor = 0.0;            // price floor for the networks that take one
    std::string openID;            // open-ad unit id
    std::string appkey;            // the network's application key
    std::string videoID;           // rewarded unit id
    std::string insID;             // interstitial unit id
    std::string banID;             // banner unit id
    std::string adSceneStr;        // placements the unit may serve (containment test); empty: all
    std::string invalidChannelStr; // attribution channels for which the unit is blocked; empty: none
    std::optional<std::vector<std::string>> networkNames; // the controlled network names
    int illegalClickRate_MinCount = 9999;       // shows before the click-rate rule applies
    int illegalClickRate_MaxRate = 99999;       // click rate in percent that blocks
    int illegalMultiClick_MinShowCount = 9999;  // over-clicked shows that block
    int illegalMultiClick_MaxClickCount = 99999; // clicks on one show that make it over-clicked
    int maxDisplay = -1;                        // shows per active day; negative: no limit
    int showLoading = 0;                        // seconds of the loading overlay before a show; 0: none
    bool isDefault = false;                     // never throttled

    // The controlled names as one text; setting it also sets networkNames to its pieces split at '#'.
    const std::optional<std::string>& networkNameStr() const { return m_networkNameStr; }
    void SetNetworkNameStr(std::optional<std::string> text);
    // "minCount#maxRate" and "minShowCount#maxClickCount": false (nothing changed) when the text has fewer than
    // two pieces or a piece is not a decimal integer.
    bool SetIllegalClickRate(std::string_view text);
    bool SetIllegalMultiClick(std::string_view text);

    // Reads one object by member names, in the text's order; unknown members are ignored, null members keep the
    // start value, a member of the wrong kind or an unreadable rule pair refuses the whole record.
    static std::optional<ThrottleConfig> FromJson(const Json& j, std::string* error = nullptr);

private:
    std::optional<std::string> m_networkNameStr;
};

// The "configs" list of a throttle or mediation text; nullopt (and `error`) when the text does not read as a
// whole.
std::optional<std::vector<ThrottleConfig>> ReadThrottleConfigList(std::string_view text, std::string* error = nullptr);

// The pieces of `text` split at `separator` (empty pieces kept).
std::vector<std::string> SplitPieces(std::string_view text, char separator);

// Ordinal, case-blind containment for the rule tests: an empty value is contained in nothing.
bool ContainsNonEmptyIgnoreCase(std::string_view source, std::string_view value);

} // namespace Tarnwick
