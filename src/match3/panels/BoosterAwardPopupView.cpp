/*
 * Opens and closes the banner through the panel manager, using the same panel name for both so
 * that HideView finds what CreateView showed.
 */
#include "match3/panels/BoosterAwardPopupView.h"

#include "framework/PanelManager.h"

namespace game {

BoosterAwardPopupView* BoosterAwardPopupView::CreateView() {
    return PanelManager::instance().ShowPanel<BoosterAwardPopupView>(kPanelName, kResId, 0);
}

void BoosterAwardPopupView::HideView() {
    PanelManager::instance().HidePanel(kPanelName);
}

} // namespace game
