// libFuzzer target: the simulator's document (`tapblast sim`): a level row, a layout, the game configuration, the
// user kind, a seed or script and the actions, played headless through the level scene. Any crash, hang or
// sanitizer report is a fault; the answer is 0 or 2 and nothing else.

#include "match3/scene/Simulator.h"
#include "platform/sys/Log.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    std::ostringstream out, err;
    const int code = game::RunSimulation(std::string_view(reinterpret_cast<const char*>(data), size), out, err);
    if (code != 0 && code != 2) __builtin_trap();
    return 0;
}
