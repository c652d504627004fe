/*
 * Turns the two stored records into JSON text and back. Both readers go through Parse, which
 * returns a discarded value for text it refuses, so one is_object check covers empty, oversized,
 * too deeply nested and malformed input. After that, a missing or null member is tolerated, while
 * a member of the wrong kind rejects the whole record.
 */
#include "sdk/device/DeviceRecords.h"

#include "sdk/backend/RecordJson.h"
#include "sdk/device/DeviceConstants.h"

namespace Tarnwick {

namespace {

// Stored records are small; anything larger is not ours.
constexpr size_t kMaxStoredBytes = 64 * 1024;

Json Parse(std::string_view text) {
    // These checks run before the parser sees the text. The parse itself has exceptions turned
    // off, so bad syntax also comes back as discarded.
    if (text.empty() || text.size() > kMaxStoredBytes || !WithinJsonDepth(text)) return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

Json OptionalText(const std::optional<std::string>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// A member that is a text, null or absent; false for any other kind.
bool TakeText(const Json& j, const char* key, std::optional<std::string>& out) {
    auto it = j.find(key);
    // Absent or null leaves `out` untouched, so the caller's optional stays empty.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::string ToJsonText(const UniqueIDData& data) {
    Json j = Json::object();
    j["GAID"] = data.GAID;
    j["BID"] = data.BID;
    // With the replace handler, invalid UTF-8 becomes U+FFFD; the default strict handler would
    // make dump throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<UniqueIDData> ReadUniqueIDData(std::string_view text) {
    const Json j = Parse(text);
    if (!j.is_object()) return std::nullopt;
    UniqueIDData data;
    std::optional<std::string> gaid, bid;
    if (!TakeText(j, "GAID", gaid) || !TakeText(j, "BID", bid)) return std::nullopt;
    data.GAID = gaid.value_or("");
    data.BID = bid.value_or("");
    return data;
}

std::string ToJsonText(const ConversionData& data) {
    Json j = Json::object();
    j["success"] = data.success;
    j["errorMsg"] = OptionalText(data.errorMsg);
    j["conversionData"] = OptionalText(data.conversionData);
    j["channel"] = data.channel;
    j["agency"] = OptionalText(data.agency);
    j["siteID"] = OptionalText(data.siteID);
    j["inviteCode"] = OptionalText(data.inviteCode);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ConversionData> ReadConversionData(std::string_view text) {
    const Json j = Parse(text);
    if (!j.is_object()) return std::nullopt;
    ConversionData data;
    // An absent or null flag keeps the struct's initial value; a text such as "true" rejects the
    // record.
    if (auto it = j.find("success"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) return std::nullopt;
        data.success = it->get<bool>();
    }
    std::optional<std::string> channel;
    if (!TakeText(j, "errorMsg", data.errorMsg) || !TakeText(j, "conversionData", data.conversionData) ||
        !TakeText(j, "channel", channel) || !TakeText(j, "agency", data.agency) ||
        !TakeText(j, "siteID", data.siteID) || !TakeText(j, "inviteCode", data.inviteCode))
        return std::nullopt;
    // The channel is a plain string, so absent and null both become empty here, which IsUnknown
    // later turns into the default channel.
    data.channel = channel.value_or("");
    return data;
}

bool IsUnknown(ConversionData& data) {
    if (data.channel.empty()) data.channel = std::string(DeviceText::kDefaultChannel);
    return data.channel == DeviceText::kUnknownChannel;
}

ConversionData DefaultConversionData() {
    ConversionData data;
    data.channel = std::string(DeviceText::kDefaultChannel);
    return data;
}

} // namespace Tarnwick
