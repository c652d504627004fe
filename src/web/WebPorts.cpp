/*
 * Connects the port interfaces to the classes that do the work. InstallWebPorts puts one adapter
 * object into each slot, and from then on a call on a port is passed to a manager, a view or the
 * cash library. The adapters keep no state of their own.
 */
#include "web/WebPorts.h"

#include "cash/FlyReward.h"
#include "cash/WithdrawMgr.h"
#include "platform/assets/ComponentRegistry.h"
#include "web/H5EntranceRoot.h"
#include "web/H5Manager.h"
#include "web/H5PopAdIcon.h"
#include "web/WaterfallH5Manager.h"
#include "web/WaterfallWebView.h"
#include "web/WebAdapterView.h"
#include "web/WebImage.h"

#include <memory>

namespace game {

// False means no page was opened and neither callback will run, so the caller has to carry on with
// its own ad. On true both callbacks have been moved into the view. The video count rises before
// the page opens, whatever its outcome; other kinds leave it alone.
bool WaterfallH5Replace::TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                                    std::function<void()> didFail) {
    std::optional<H5UrlConfig> url;
    const MaxAdType type = kind == H5ReplaceKind::Video ? MaxAdType::Video : MaxAdType::Ins;
    if (!WaterfallH5Manager::Instance().CheckNeedReplace(type, url) || !url) return false;
    if (kind == H5ReplaceKind::Video) MaxReplaceControl::todayShowSuccessCount.Increase();
    WaterfallWebView::CreateView(sceneType, *url, std::move(didReward), std::move(didFail), false);
    return true;
}

void H5WebScreens::H5ManagerInit() { H5Manager::instance().Init(); }
void H5WebScreens::WaterfallH5ManagerInit() { WaterfallH5Manager::Instance().Init(); }
void H5WebScreens::H5PopAdIconInit() { H5PopAdIcon::Init(); }
void H5WebScreens::CreateH5Entrance(plat::GameObject* node) { H5EntranceRoot::CreateIcon(node); }
void H5WebScreens::CreateH5GameEntrance(plat::GameObject* node) { EnterH5GameRoot::CreateIcon(node); }

void CashLibraryBooking::FlyCash(float amount) {
    FlyReward::Fly(RewardType::Cash, plat::Vector3{0.0f, 0.0f, 0.0f}, static_cast<double>(amount), nullptr);
}

void CashLibraryBooking::AddCash(float amount) { WithdrawMgr::AddCash(static_cast<double>(amount)); }

void RegisterWebComponents() {
    plat::ComponentRegistry::Register<WebAdapterView>("WebAdapterView", {});
    plat::ComponentRegistry::Register<WebEntrance>("WebEntrance", {});
    plat::ComponentRegistry::Register<WebImage>("WebImage", {});
}

void InstallWebPorts() {
    RegisterWebComponents();
    H5Replace::Install(std::make_shared<WaterfallH5Replace>());
    WebScreens::Install(std::make_shared<H5WebScreens>());
    CashBooking::Install(std::make_shared<CashLibraryBooking>());
}

// Empties the slots only: the component registrations made by InstallWebPorts are not undone here.
void ResetWebPorts() {
    H5Replace::Reset();
    WebScreens::Reset();
    CashBooking::Reset();
}

} // namespace game
