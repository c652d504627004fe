#pragma once
// FilePathName: the file helpers of the web-image cache. Writes are atomic and report failure.

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

class FilePathName {
public:
    // The one instance, made on first use.
    static FilePathName& Instance();

    // The whole file, or nullopt when it does not exist or cannot be read.
    std::optional<std::string> ReadFileToBytes(const std::string& path) const;
    // Creates the file's folder when missing and replaces the file with `bytes` atomically: a reader sees the old
    // file or the new one. On failure logs "Exception caught in process: {0}" and answers false.
    bool FileStreamTo(const std::string& path, std::string_view bytes) const;

private:
    FilePathName() = default;
};

} // namespace Tarnwick
