#pragma once
// AppConst: application constants.

#include <string>

namespace game {

struct AppConst {
    AppConst() = delete;

    // Pixels per scene unit; the level scene sizes its camera to the board with it.
    static constexpr int PixelsPerUnit = 100;
    static constexpr bool isVertical = true;
    static constexpr int GameFrameRate = 60;
    // The packaged data folder + "/LuaFramework", read by a file check of the utilities.
    static std::string FrameworkRoot();
};

} // namespace game
