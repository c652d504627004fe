/*
 * Fires the first waiting step in a fixed priority, at most one per call, so two flags set
 * together need two calls.
 */
#include "framework/LevelFlowFlags.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"

namespace game {

const char* LevelFlowFlags::DispatchWaitingStep() {
    struct Step {
        bool* flag;
        const char* event;
    };
    const Step order[] = {
        {&isWaitForAwardBoosters, EventNameDef::AWARDBOOSTERS},
        {&isWaitForSpinSettlementView, EventNameDef::SPINSETTLEMENT},
        {&isWaitForLoseView, EventNameDef::LOSEVIEW},
    };
    for (const auto& step : order) {
        if (!*step.flag) continue;
        // The flag still reads true during this call; setting it again from inside is undone by
        // the next line.
        EventDispatcher::instance().DispatchEvent(step.event);
        *step.flag = false;
        return step.event;
    }
    return nullptr;
}

} // namespace game
