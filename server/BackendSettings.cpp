#include "server/BackendSettings.h"

#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"

namespace tapblast::server {

namespace {

void UseIfPresent(std::string& path, const std::string& packaged) {
    if (path.empty() && plat::FileExists(packaged)) path = packaged;
}

} // namespace

void UsePackagedContent(BackendSettings& settings) {
    const std::string folder = plat::Paths::StreamingAssetsPath() + "/backend/";
    UseIfPresent(settings.contentPath, folder + "content.json");
    UseIfPresent(settings.valueConfigPath, folder + "value_config.txt");
}

} // namespace tapblast::server
