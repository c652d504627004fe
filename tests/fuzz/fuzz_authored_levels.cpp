// libFuzzer target: the content folders authors hand in. Mode 0 writes the input as an authored level folder
// (its table.json, then one layout file per part after each "\n====\n") and packs it into the level module; a
// module that packs must load with every level it packed. Mode 1 gives the input as every configuration module
// of a `level --modules` folder and loads the game data from them, as the level command does. Any crash, hang or
// sanitizer report is a fault.

#include "FuzzFolder.h"
#include "match3/data/GameData.h"
#include "match3/data/LevelAuthoring.h"
#include "match3/data/LevelTable.h"
#include "match3/ports/GamePorts.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The same text for every module name.
class SameText final : public game::ExtraJsonPort {
public:
    std::string text;
    std::string GetExtraJson(const std::string&) override { return text; }
};

const std::filesystem::path& Folder() {
    static const fuzz_support::FuzzFolder folder("fuzz_authored_levels");
    return folder.Path();
}

void WriteFolder(const std::string& text) {
    std::error_code ec;
    std::filesystem::remove_all(Folder() / "layouts", ec);
    std::filesystem::create_directories(Folder() / "layouts");
    static const std::string kSeparator = "\n====\n";
    size_t start = 0;
    for (int part = 0;; ++part) {
        const size_t end = text.find(kSeparator, start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto path = part == 0 ? Folder() / "table.json"
                                    : Folder() / "layouts" / ("L" + std::to_string(part) + ".json");
        std::ofstream(path, std::ios::binary) << piece;
        if (end == std::string::npos || part >= 16) break;
        start = end + kSeparator.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::Log::SetEcho(false);
        plat::Prefs::Install(plat::Prefs::InMemory());
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        WriteFolder(text);
        std::string error;
        if (auto module = game::BuildLevelModule(Folder().string(), error)) {
            if (!game::ReadLevelsConfig(*module)) {
                std::fprintf(stderr, "a packed level module does not load\n");
                std::abort();
            }
        }
    } else {
        static SameText modules;
        modules.text = text;
        plat::Prefs::Current().DeleteAll();
        game::GameData data(&modules);
        data.Init();
    }
    return 0;
}
