#pragma once
// SDKMiniJson: JSON text in and out for the wire records (and plain JSON values). Deserialize never fails
// loudly: a text that does not read as T logs one warning and gives nullopt.

#include "platform/sys/Log.h"
#include "sdk/backend/RecordJson.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

class SDKMiniJson {
public:
    static constexpr std::string_view kWarningPrefix = "SDKMiniJson: cannot read JSON: ";

    // Compact JSON, members in declaration order, absent values as null.
    template <class T> static std::string Serialize(const T& obj) {
        Json j;
        record_json::WriteValue(j, obj);
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    template <class T> static std::optional<T> Deserialize(std::string_view json) {
        Json j = WithinJsonDepth(json) ? Json::parse(json.begin(), json.end(), nullptr, false)
                                       : Json(Json::value_t::discarded);
        if (j.is_discarded()) {
            plat::Log::Warning(std::string(kWarningPrefix) + "not JSON (" + std::to_string(json.size()) + " bytes)");
            return std::nullopt;
        }
        T value{};
        if (!record_json::ReadValue(j, value)) {
            plat::Log::Warning(std::string(kWarningPrefix) + "unexpected shape");
            return std::nullopt;
        }
        return value;
    }
};

} // namespace Tarnwick
