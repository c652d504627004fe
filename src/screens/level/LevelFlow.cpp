/*
 * Passes each request of the main view straight on to the popup or guide that serves it, keeping
 * no state of its own. Install puts objects into four port slots, and Reset resets those slots and
 * then the guide manager. The main view reaches these calls through the ScreenFlow slot.
 */
#include "screens/level/LevelFlow.h"

#include "cash/ports/GuideFlagsPort.h"
#include "match3/panels/BoosterUnlockView.h"
#include "match3/play/PropGuide.h"
#include "match3/ports/GamePorts.h"
#include "screens/guide/GuideManager.h"
#include "screens/guide/GuideTipsUI.h"
#include "screens/guide/NewPlayerGuide.h"
#include "screens/level/GameEnterView.h"

#include <memory>

namespace game {

void LevelFlow::OpenLevelEntry(bool bonusLevel) {
    if (bonusLevel) {
        GameBonusLevelEnterView::CreateView();
    } else {
        GameEnterView::CreateView(true);
    }
}

void LevelFlow::OpenLevelLoading(std::function<void()> then) {
    GameLevelLoadingView::CreateView(std::move(then));
}

void LevelFlow::OpenBoosterUnlock() {
    BoosterUnlockView::CreateView();
}

void LevelFlow::CheckMainViewGuide(BasePanel& mainView, plat::Button* playBtn) {
    NewPlayerGuide::CheckMainView(mainView, playBtn);
}

void LevelFlow::CheckPropUnlock(BasePanel&) {
    PropGuide::CheckPropUnlock();
}

void LevelFlow::Install() {
    ScreenFlow::Install(std::make_shared<LevelFlow>());
    auto guides = std::make_shared<GuideManagerPorts>();
    // One object goes into both flag slots, so the withdrawal and prop guides read their flags
    // through the same adapter.
    GuideFlags::Install(guides);
    PropGuideFlags::Install(guides);
    GuideTipsUISlot::Install(std::make_shared<GuideTipsUIAdapter>());
}

void LevelFlow::Reset() {
    ScreenFlow::Reset();
    GuideFlags::Reset();
    PropGuideFlags::Reset();
    GuideTipsUISlot::Reset();
    GuideManager::Reset();
}

} // namespace game
