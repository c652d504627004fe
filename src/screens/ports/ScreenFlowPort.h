#pragma once
// ScreenFlowPort: the popups and guides of the level flow that the main view opens: the level entry and
// bonus-level entry popups, the level loading cover, the booster unlock popup, the main view's tutorial and the
// prop unlock check. The level-flow screens implement it; app/ installs it. With nothing installed the play button
// enters the level at once ("ENTER_GAME"), the loading cover runs its action at once and the rest does nothing.

#include "framework/ports/PortSlot.h"

#include <functional>

namespace plat {
class Button;
}

namespace game {

class BasePanel;

class ScreenFlowPort {
public:
    virtual ~ScreenFlowPort() = default;
    // GameEnterView::CreateView(true) / GameBonusLevelEnterView.
    virtual void OpenLevelEntry(bool bonusLevel) = 0;
    // The level loading cover; `then` runs once it covers the screen.
    virtual void OpenLevelLoading(std::function<void()> then) = 0;
    // BoosterUnlockView.
    virtual void OpenBoosterUnlock() = 0;
    // NewPlayerGuide::CheckMainView, PropGuide::CheckPropUnlock.
    virtual void CheckMainViewGuide(BasePanel& mainView, plat::Button* playBtn) = 0;
    virtual void CheckPropUnlock(BasePanel& mainView) = 0;
};

using ScreenFlow = PortSlot<ScreenFlowPort>;

} // namespace game
