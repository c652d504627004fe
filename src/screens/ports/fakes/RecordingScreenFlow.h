#pragma once
// RecordingScreenFlow: ScreenFlowPort that records each call and runs the loading cover's action at once.

#include "screens/ports/ScreenFlowPort.h"

#include <string>
#include <vector>

namespace game {

class RecordingScreenFlow final : public ScreenFlowPort {
public:
    std::vector<std::string> calls;
    void OpenLevelEntry(bool bonusLevel) override { calls.push_back(bonusLevel ? "OpenBonusLevelEntry" : "OpenLevelEntry"); }
    void OpenLevelLoading(std::function<void()> then) override {
        calls.push_back("OpenLevelLoading");
        if (then) then();
    }
    void OpenBoosterUnlock() override { calls.push_back("OpenBoosterUnlock"); }
    void CheckMainViewGuide(BasePanel&, plat::Button*) override { calls.push_back("CheckMainViewGuide"); }
    void CheckPropUnlock(BasePanel&) override { calls.push_back("CheckPropUnlock"); }
};

} // namespace game
