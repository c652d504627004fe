// The stored guide record: any text is read into a record or refused with a reason, never half-read; a record read
// is written back to a text that reads as the same record.

#include "screens/guide/GuideManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = game::GuideData::FromJson(text, error);
    if (!read) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = read->ToJson();
    std::string again;
    const auto back = game::GuideData::FromJson(written, again);
    if (!back || back->ToJson() != written) std::abort();
    return 0;
}
