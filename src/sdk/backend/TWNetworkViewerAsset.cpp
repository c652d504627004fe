/*
 * Keeps one shared asset, created on demand, while Add works only on the report it is given and
 * leaves that asset alone.
 */
#include "sdk/backend/TWNetworkViewerAsset.h"

#include <memory>

namespace Tarnwick {

namespace {
std::unique_ptr<TWNetworkViewerAsset>& Held() {
    static std::unique_ptr<TWNetworkViewerAsset> asset;
    return asset;
}
} // namespace

TWNetworkViewerAsset& TWNetworkViewerAsset::Instance() {
    auto& held = Held();
    if (!held) held = std::make_unique<TWNetworkViewerAsset>();
    return *held;
}

void TWNetworkViewerAsset::Add(ReportDict& reportDict) {
    reportDict.erase(std::string(NW_KEY_REQUEST));
    reportDict.erase(std::string(NW_KEY_RESPONSE));
}

void TWNetworkViewerAsset::SetUpdateAction(std::function<void(const NetworkInfo&)> action) {
    Instance().UpdateAction = std::move(action);
}

// Destroys the asset along with its update action; references taken from Instance earlier become
// invalid.
void TWNetworkViewerAsset::Reset() {
    Held().reset();
}

} // namespace Tarnwick
