#include "web/WebPorts.h"

#include "platform/assets/ComponentRegistry.h"
#include "sdk/backend/Events.h"
#include "web/WebAdapterView.h"
#include "web/WebImage.h"
#include "web/WaterfallH5Manager.h"
#include "web/WaterfallWebView.h"

#include <memory>

namespace game {

bool WaterfallH5Replace::TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                                    std::function<void()> didFail) {
    std::optional<H5UrlConfig> url;
    const MaxAdType type = kind == H5ReplaceKind::Video ? MaxAdType::Video : MaxAdType::Ins;
    if (!WaterfallH5Manager::Instance().CheckNeedReplace(type, url) || !url) return false;
    if (kind == H5ReplaceKind::Video) MaxReplaceControl::todayShowSuccessCount.Increase();
    WaterfallWebView::CreateView(sceneType, *url, std::move(didReward), std::move(didFail), false);
    return true;
}

void SdkUIRootEvents::OnUIRootUpdate(const std::string& rootName, int viewCount) {
    Tarnwick::Events::OnUIRootUpdate(rootName, viewCount);
}

void RegisterWebComponents() {
    plat::ComponentRegistry::Register<WebAdapterView>("WebAdapterView", {});
    plat::ComponentRegistry::Register<WebEntrance>("WebEntrance", {});
    plat::ComponentRegistry::Register<WebImage>("WebImage", {});
}

void InstallWebPorts() {
    RegisterWebComponents();
    H5Replace::Install(std::make_shared<WaterfallH5Replace>());
    UIRootEvents::Install(std::make_shared<SdkUIRootEvents>());
}

} // namespace game
