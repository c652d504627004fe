// Feeds one input to the push-message reader and the push settings reader. A message that reads must write back
// and read again to the same message. A crash, a sanitizer report or a broken round trip is a finding.

#include "platform/sys/Log.h"
#include "platform/vendor/PushService.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto message = plat::ParsePushMessage(text)) {
        const auto again = plat::ParsePushMessage(plat::PushMessageToJson(*message));
        if (!again || again->data.size() != message->data.size() ||
            again->notification.has_value() != message->notification.has_value() ||
            again->notificationOpened != message->notificationOpened) {
            std::fprintf(stderr, "round trip broken\n");
            std::abort();
        }
    }
    (void)plat::PushSimSettings::FromJson(text);
    return 0;
}
