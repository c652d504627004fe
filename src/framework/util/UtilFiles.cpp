/*
 * Reads files whole for their text or digest, asks the platform about the network, and builds
 * folder paths. The two readers log a failure themselves, so a caller only has to test the result.
 */
#include "framework/util/UtilFiles.h"

#include "platform/codec/Codec.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"

namespace game {

// The digest covers the raw bytes, so a different line ending gives a different MD5.
std::optional<std::string> Util::md5file(const std::string& path) {
    const auto bytes = plat::ReadFile(path);
    if (!bytes) {
        plat::Log::Error("md5file() fail, error:cannot read " + path);
        return std::nullopt;
    }
    return plat::codec::Md5Hex(*bytes);
}

std::optional<std::string> Util::GetFileText(const std::string& path) {
    auto text = plat::ReadFile(path);
    if (!text) plat::Log::Error("Util GetFileText: cannot read " + path);
    return text;
}

bool Util::NetAvailable() {
    return plat::Reachability::IsReachable();
}

bool Util::IsWifi() {
    return plat::Reachability::Current() == plat::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Util::DataPath() {
    return plat::Paths::PersistentDataPath() + "/";
}

std::string Util::GetRelativePath() {
    return "file://" + DataPath();
}

std::string Util::AppContentPath() {
    return plat::Paths::StreamingAssetsPath() + "/";
}

bool Util::CheckRuntimeFile() {
    return true;
}

bool Util::CheckEnvironment() {
    return true;
}

} // namespace game
