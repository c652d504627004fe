#include "framework/EventNameDef.h"

#include "framework/EventDispatcher.h"

namespace game {

std::string EventNameDef::RefreshPropNum(std::string_view propTypeName) {
    std::string name(REFRESH_PROP_STATE);
    name += propTypeName;
    return name;
}

const char* EventNameDef::DispatchWaitingStep() {
    struct Step {
        bool* flag;
        const char* event;
    };
    const Step order[] = {
        {&isWaitForAwardBoosters, AWARDBOOSTERS},
        {&isWaitForSpinSettlementView, SPINSETTLEMENT},
        {&isWaitForLoseView, LOSEVIEW},
    };
    for (const auto& step : order) {
        if (!*step.flag) continue;
        EventDispatcher::instance().DispatchEvent(step.event);
        *step.flag = false;
        return step.event;
    }
    return nullptr;
}

void EventNameDef::ResetFlags() {
    isStarSettlementShowing = false;
    isWaitForSpinSettlementView = false;
    isWaitForAwardBoosters = false;
    isWaitForLoseView = false;
    StartGameWithBooster = false;
}

} // namespace game
