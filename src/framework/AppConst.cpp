/*
 * Builds the LuaFramework folder path below the streaming assets path.
 */
#include "framework/AppConst.h"

#include "platform/sys/Paths.h"

namespace game {

std::string AppConst::FrameworkRoot() {
    return plat::Paths::StreamingAssetsPath() + "/LuaFramework";
}

} // namespace game
