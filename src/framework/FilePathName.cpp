/*
 * Passes the image cache's reads and writes on to the platform's file functions and turns a failed
 * write into an error line and false.
 */
#include "framework/FilePathName.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

#include <fmt/format.h>

namespace Tarnwick {

FilePathName& FilePathName::Instance() {
    static FilePathName instance;
    return instance;
}

std::optional<std::string> FilePathName::ReadFileToBytes(const std::string& path) const {
    return plat::ReadFile(path);
}

bool FilePathName::FileStreamTo(const std::string& path, std::string_view bytes) const {
    // Refused before the platform call, so the log tells an empty path from a failed write.
    if (path.empty()) {
        plat::Log::Error(fmt::format("Exception caught in process: {0}", "empty path"));
        return false;
    }
    if (plat::WriteFileAtomic(path, bytes)) return true;
    plat::Log::Error(fmt::format("Exception caught in process: {0}", "cannot write " + path));
    return false;
}

} // namespace Tarnwick
