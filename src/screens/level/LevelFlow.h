#pragma once
// LevelFlow: the level flow's popups and guides as the main view opens them (the entry and bonus entry popups,
// the level loading cover, the booster unlock notice, the first-play tutorial, the prop unlock check), and the
// install of the guide ports the board, the prop guide and the cash screens read. app/ calls Install once.

#include "screens/ports/ScreenFlowPort.h"

namespace game {

class LevelFlow final : public ScreenFlowPort {
public:
    void OpenLevelEntry(bool bonusLevel) override;
    void OpenLevelLoading(std::function<void()> then) override;
    void OpenBoosterUnlock() override;
    void CheckMainViewGuide(BasePanel& mainView, plat::Button* playBtn) override;
    void CheckPropUnlock(BasePanel& mainView) override;

    // Installs the screen flow, the guide flags (withdrawal and prop guides) and the guide overlay.
    static void Install();
    static void Reset();
};

} // namespace game
