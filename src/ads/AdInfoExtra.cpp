/*
 * Turns an impression record into optional fields and those fields into one JSON text. FromMax
 * copies the record and drops empty texts, and ToJson writes each missing field as null, so a
 * reader finds the same keys in every event.
 */
#include "ads/AdInfoExtra.h"

#include <nlohmann/json.hpp>

namespace Tarnwick {

namespace {

std::optional<std::string> Present(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

AdInfoExtra AdInfoExtra::FromMax(const plat::MaxAdInfo& info) {
    AdInfoExtra e;
    e.AdUnitIdentifier = Present(info.AdUnitIdentifier);
    e.AdFormat = Present(info.AdFormat);
    e.NetworkName = Present(info.NetworkName);
    e.NetworkPlacement = Present(info.NetworkPlacement);
    e.Placement = Present(info.Placement);
    e.CreativeIdentifier = Present(info.CreativeIdentifier);
    // Set without a test, so a revenue of 0 is written as 0 and not as null.
    e.Revenue = info.Revenue;
    e.RevenuePrecision = Present(info.RevenuePrecision);
    e.WaterfallInfo = Present(info.WaterfallInfo);
    e.DspName = Present(info.DspName);
    return e;
}

std::string AdInfoExtra::ToJson() const {
    using nlohmann::ordered_json;
    auto text = [](const std::optional<std::string>& v) { return v ? ordered_json(*v) : ordered_json(nullptr); };
    // ordered_json keeps insertion order, so the order of the assignments below is the order of
    // the keys in the text.
    ordered_json j = ordered_json::object();
    j["requestCode"] = text(requestCode);
    j["AdUnitIdentifier"] = text(AdUnitIdentifier);
    j["AdFormat"] = text(AdFormat);
    j["NetworkName"] = text(NetworkName);
    j["NetworkPlacement"] = text(NetworkPlacement);
    j["Placement"] = text(Placement);
    j["CreativeIdentifier"] = text(CreativeIdentifier);
    j["Revenue"] = Revenue ? ordered_json(*Revenue) : ordered_json(nullptr);
    j["RevenuePrecision"] = text(RevenuePrecision);
    if (WaterfallInfo) {
        // The object MAX handed over; a text that is no JSON stays a text rather than being lost.
        auto parsed = ordered_json::parse(*WaterfallInfo, nullptr, false);
        j["WaterfallInfo"] = parsed.is_discarded() ? ordered_json(*WaterfallInfo) : parsed;
    } else {
        j["WaterfallInfo"] = nullptr;
    }
    j["DspName"] = text(DspName);
    // Compact, with non-ASCII text left as it is; the replace handler swaps invalid UTF-8 for
    // U+FFFD, where the default handler would throw.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

} // namespace Tarnwick
