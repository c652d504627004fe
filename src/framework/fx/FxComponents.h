#pragma once
// The reward effect pieces that templates may name (RewardEffect, BezierSpline, RendererMono,
// AnimationEventTrigger), added to the template registry with the framework's own components.

namespace game {

void RegisterFxComponents();

} // namespace game
