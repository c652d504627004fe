#pragma once
// TWNetworkViewerAsset: the sink every request's quality report ends in. It only strips the plain request and
// reply texts from the report, in place, after the report receiver has seen them.

#include "sdk/backend/RecordJson.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

// A report: text entries that keep their insertion order.
using ReportDict = OrderedMap<std::string, std::string>;

struct NetworkInfo {
    std::string url;
    std::string requestData;
    std::string responseData;
    int status = 0;
    std::string additionalJson;
};

class TWNetworkViewerAsset {
public:
    static constexpr std::string_view NW_KEY_REQUEST = "requestJson";
    static constexpr std::string_view NW_KEY_RESPONSE = "responseJson";

    std::vector<NetworkInfo> networkInfos;
    bool track = true;
    std::function<void(const NetworkInfo&)> UpdateAction;

    // The shared asset; no packaged one exists, so a new empty asset with tracking on.
    static TWNetworkViewerAsset& Instance();
    // Removes NW_KEY_REQUEST and NW_KEY_RESPONSE from `reportDict` when present.
    static void Add(ReportDict& reportDict);
    static void SetUpdateAction(std::function<void(const NetworkInfo&)> action);
    // A fresh shared asset (tests).
    static void Reset();
};

} // namespace Tarnwick
