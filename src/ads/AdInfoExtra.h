#pragma once
// AdInfoExtra: one paid impression as the BI event "max_impression_revenue" carries it. Built from MAX's
// impression record (the fields of the same names), or blank with the four fields the Bigo Ads and NetMarvel
// wrappers set. Every field is written under its own name, absent ones as null.

#include "platform/vendor/MaxSdk.h"

#include <optional>
#include <string>

namespace Tarnwick {

struct AdInfoExtra {
    std::optional<std::string> requestCode;
    std::optional<std::string> AdUnitIdentifier;
    std::optional<std::string> AdFormat;
    std::optional<std::string> NetworkName;
    std::optional<std::string> NetworkPlacement;
    std::optional<std::string> Placement;
    std::optional<std::string> CreativeIdentifier;
    std::optional<double> Revenue;
    std::optional<std::string> RevenuePrecision;
    std::optional<std::string> WaterfallInfo; // a JSON text, written as the object it holds
    std::optional<std::string> DspName;

    // The fields of MAX's record that it holds (an empty text counts as absent); requestCode is the caller's.
    static AdInfoExtra FromMax(const plat::MaxAdInfo& info);
    // The JSON object text of all eleven fields in order.
    std::string ToJson() const;
};

} // namespace Tarnwick
