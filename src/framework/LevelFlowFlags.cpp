#include "framework/LevelFlowFlags.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "platform/sys/InstanceHolder.h"

namespace game {

LevelFlowFlags& LevelFlowFlags::instance() {
    return plat::InstanceHolder<LevelFlowFlags>::Get();
}

void LevelFlowFlags::Reset() {
    plat::InstanceHolder<LevelFlowFlags>::Reset();
}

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
        EventDispatcher::instance().DispatchEvent(step.event);
        *step.flag = false;
        return step.event;
    }
    return nullptr;
}

} // namespace game
