#include "rewards/ValueConfigText.h"

#include "rewards/ConfigMgr.h"
#include "rewards/Util.h"

#include "platform/codec/Codec.h"

namespace Oriel {

std::optional<nlohmann::ordered_json> ValueConfigText::Decode(std::string_view text, std::string* error) {
    const auto json = Util::Decompress(text);
    if (!json) {
        if (error) *error = "not a Base64 GZip UTF-16 text";
        return std::nullopt;
    }
    auto doc = nlohmann::ordered_json::parse(*json, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "the text does not hold a JSON document";
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ValueConfigText::Encode(const nlohmann::ordered_json& json, std::string* error) {
    std::string why;
    if (!ConfigMgr::Read(json, &why)) {
        if (error) *error = "not a usable value configuration: " + why;
        return std::nullopt;
    }
    auto text = plat::codec::PackText(json.dump());
    if (!text) {
        if (error) *error = "the JSON is not valid UTF-8";
        return std::nullopt;
    }
    return text;
}

} // namespace Oriel
