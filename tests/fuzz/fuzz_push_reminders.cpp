// Feeds one input to the reminder file's reader. The reminders that read must write back and read again to the
// same reminders. A crash, a sanitizer report or a broken round trip is a finding.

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
    const auto reminders = plat::ParsePushReminders(text);
    const auto again = plat::ParsePushReminders(plat::PushRemindersToJson(reminders));
    bool same = again.size() == reminders.size();
    for (size_t i = 0; same && i < reminders.size(); ++i)
        same = again[i].id == reminders[i].id && again[i].due == reminders[i].due &&
               again[i].message.data.size() == reminders[i].message.data.size() &&
               again[i].message.notification.has_value() == reminders[i].message.notification.has_value();
    if (!same) {
        std::fprintf(stderr, "round trip broken\n");
        std::abort();
    }
    return 0;
}
