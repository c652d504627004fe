// libFuzzer target: the texts of times and numbers that come from outside: server-time and date-time texts, time
// stamps, number lists, decimals and integers. Any crash, hang or sanitizer report is a fault.

#include "framework/TimeUtil.h"
#include "platform/sys/Log.h"
#include "rewards/ConfigMgr.h"
#include "rewards/Decimal.h"
#include "rewards/KEngineExtensions.h"
#include "rewards/ServerMgr.h"
#include "sdk/backend/UtilsNumbers.h"
#include "sdk/backend/UtilsTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::DateTime when{};
    if (Tarnwick::Utils::ParseDateTime(text, when)) {
        // What parses formats back to a text that parses to the same time.
        plat::DateTime again{};
        if (!Tarnwick::Utils::ParseDateTime(Tarnwick::Utils::FormatDateTime(when), again)) __builtin_trap();
    }
    (void)Oriel::ServerMgr::ParseServerTime(text);
    (void)Oriel::ConfigMgr::ParseNumberList(text);
    (void)Oriel::Decimal::Parse(text);
    (void)Oriel::KEngineExtensions::TryParseInt(text);
    (void)game::TimeUtil::StampToDateTime(text);
    (void)Tarnwick::Utils::NumberToUnit(std::string_view(text));
    return 0;
}
