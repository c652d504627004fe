#pragma once
// StartEmbeddedBackend: the local backend that the game and `tapblast login` start inside the process when their
// settings name no server: its store under the data directory, the app key and secret of the SDK settings, the
// packaged content, listening on a loopback port of its own.

#include <memory>
#include <string>

namespace Tarnwick {
class TWConfig;
}
namespace tapblast::server {
class BackendServer;
}

namespace game {

// The started server, or null (logged by the server) when it could not start.
std::unique_ptr<tapblast::server::BackendServer> StartEmbeddedBackend(const std::string& dataDir,
                                                                      const Tarnwick::TWConfig& config);

} // namespace game
