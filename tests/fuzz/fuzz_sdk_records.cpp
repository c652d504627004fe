// libFuzzer target: the reply records the SDK reads from the backend and the SDK settings file. The first byte
// picks what the rest is read as. Any crash, hang or sanitizer report is a fault.

#include "platform/sys/Log.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/TWConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class R> void Read(std::string_view text) {
    R record;
    if (Tarnwick::ParseRecord(text, record)) (void)Tarnwick::RecordText(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 12) {
    case 0: Read<Tarnwick::PYXLoginResponse>(text); break;
    case 1: Read<Tarnwick::StrategyResponseBean>(text); break;
    case 2: Read<Tarnwick::StrategyMsgResponseBean>(text); break;
    case 3: Read<Tarnwick::GameConfigResponse>(text); break;
    case 4: Read<Tarnwick::GameResponseBean>(text); break;
    case 5: Read<Tarnwick::DoubledRes>(text); break;
    case 6: Read<Tarnwick::AccountPayResponse>(text); break;
    case 7: Read<Tarnwick::WithdrawLimitResponse>(text); break;
    case 8: Read<Tarnwick::WithdrawRecordResponse>(text); break;
    case 9: Read<Tarnwick::MicroWithdrawResponse>(text); break;
    case 10: Read<Tarnwick::BaseJsonResponseBean>(text); break;
    default: (void)Tarnwick::TWConfig::FromJson(text); break;
    }
    return 0;
}
