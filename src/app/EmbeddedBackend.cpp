#include "app/EmbeddedBackend.h"

#include "sdk/backend/TWConfig.h"
#include "server/BackendServer.h"

namespace game {

std::unique_ptr<tapblast::server::BackendServer> StartEmbeddedBackend(const std::string& dataDir,
                                                                      const Tarnwick::TWConfig& config) {
    tapblast::server::BackendSettings settings;
    settings.dbPath = dataDir + "/backend.sqlite";
    settings.appKey = config.appKey;
    settings.appSecret = config.appSecret;
    tapblast::server::UsePackagedContent(settings);
    auto backend = std::make_unique<tapblast::server::BackendServer>(settings);
    if (!backend->Start()) return nullptr;
    return backend;
}

} // namespace game
