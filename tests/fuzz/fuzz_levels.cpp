// libFuzzer target: the level content that comes from the backend's "level" module: a board layout, a level
// configuration row made into a level with a layout, the module text with its rows and packed layouts, and a packed
// layouts text. Any crash, hang or sanitizer report is a fault; what reads must also be consistent.

#include "match3/core/Level.h"
#include "match3/data/LevelTable.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Far below the game's cap, so one input cannot spend the fuzzer's memory on a single stream.
constexpr size_t kMaxUnpackedBytes = 1u << 20;

// A small open board that any row may be made into a level with.
const game::Level& OpenBoard() {
    static const game::Level board = [] {
        std::string tiles;
        for (int i = 0; i < 9; ++i)
            tiles += std::string(i ? "," : "") +
                     R"({"$type":"Quillfen.Game.Common.BlockTile","blockerType":"None","type":"RandomBlock"})";
        std::string error;
        auto level = game::ReadLayoutText(R"({"id":1,"width":3,"height":3,"tiles":[)" + tiles + "]}", error);
        if (!level) __builtin_trap();
        return *level;
    }();
    return board;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;

    // A layout that reads has one tile per cell of its board.
    if (auto layout = game::ReadLayoutText(text, error)) {
        if (layout->width <= 0 || layout->height <= 0 || !layout->tiles ||
            layout->tiles->size() != static_cast<size_t>(layout->CellCount()))
            __builtin_trap();
    }

    // A row, and the level made of it with a layout.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        if (auto row = game::ReadLevelConfig(j, error)) (void)game::MakeLevel(*row, OpenBoard(), error);
        if (auto layout = game::ReadLayout(j, error)) (void)layout;
    }

    // The module: its rows and packed layouts made into a table; every level in it has a layout's board.
    if (auto module = game::ReadLevelsConfig(text)) {
        const auto layouts = game::UnpackLayouts(module->levelConfig, kMaxUnpackedBytes);
        const game::LevelTable table = game::BuildLevelTable(module->levels, layouts);
        for (const auto& [id, level] : table.levelDatas)
            if (id < 1) __builtin_trap();
    }

    // The input itself as a packed layouts text.
    (void)game::UnpackLayouts(text, kMaxUnpackedBytes);
    return 0;
}
