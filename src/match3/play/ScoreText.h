#pragma once
// ScoreText: a floating score label over the board. Started, it rises 150 units from where it is anchored over
// one second while it fades out over the first half. Main thread.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

class ScoreText final : public plat::Behaviour {
public:
    // How far the label rises, in units of its canvas, and over how long; how long its fade takes.
    static constexpr float kRise = 150.0f;
    static constexpr float kRiseSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // The label's rectangle and text: the object's own unless set.
    plat::Ref<plat::RectTransform> rect;
    plat::Ref<plat::Text> text;

    // Starts the rise and the fade; nothing without a rectangle (the fade alone without a text).
    void StartAnimation();
};

} // namespace game
