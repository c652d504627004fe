#pragma once
// ADEventTracker: one immediate BI event per step of an ad's life (request, fill, show trigger, impression,
// click, reward), each with the map "ad_type", "requestCode", "ads_source", "ad_id" in this order. The wrappers
// call it with the head of their current load and show: the format word, the request code and the placement.

#include <optional>
#include <string>

namespace Tarnwick {

class ADEventTracker {
public:
    static constexpr const char* kSource = "PS202004300001";

    static void OnRequest(const std::string& adType, const std::string& requestCode,
                          const std::optional<std::string>& adScene);
    static void OnLoaded(const std::string& adType, const std::string& requestCode,
                         const std::optional<std::string>& adScene, const std::string& networkName);
    static void OnLoadFailure(const std::string& adType, const std::string& requestCode,
                              const std::optional<std::string>& adScene, const std::string& errormsg);
    static void OnTriggeredSuccess(const std::string& adType, const std::string& requestCode,
                                   const std::optional<std::string>& adScene);
    static void OnTriggeredFail(const std::string& adType, const std::string& requestCode,
                                const std::optional<std::string>& adScene, const std::string& errormsg);
    static void OnImpression(const std::string& adType, const std::string& requestCode,
                             const std::optional<std::string>& adScene, const std::string& networkName);
    static void OnShowFailure(const std::string& adType, const std::string& requestCode,
                              const std::optional<std::string>& adScene, const std::string& errormsg,
                              const std::string& networkName);
    static void OnClicked(const std::string& adType, const std::string& requestCode,
                          const std::optional<std::string>& adScene, const std::string& networkName);
    static void OnRewarded(const std::string& adType, const std::string& requestCode,
                           const std::optional<std::string>& adScene, const std::string& networkName);
};

} // namespace Tarnwick
