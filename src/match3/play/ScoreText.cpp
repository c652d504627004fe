/*
 * Runs two independent tweens on a score label, one moving its rectangle and one fading its text,
 * so either works without the other.
 */
#include "match3/play/ScoreText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

namespace game {

void ScoreText::StartAnimation() {
    if (!rect) rect = gameObject()->GetComponent<plat::RectTransform>();
    if (!text) text = gameObject()->GetComponent<plat::Text>();
    if (plat::RectTransform* r = rect.Get()) {
        // The tween's value is an offset from this fixed start, not a step: at 75 the label sits
        // 75 units above it, x unchanged.
        const plat::Vector2 from = r->anchoredPosition();
        const plat::Ref<plat::RectTransform> target(r);
        plat::Tween::Value(plat::Ref<plat::Object>(r), 0.0f, kRise, kRiseSeconds, [target, from](float dy) {
            if (auto* t = target.Get()) t->SetAnchoredPosition({from.x, from.y + dy});
        });
    }
    if (plat::Text* label = text.Get()) {
        const plat::Ref<plat::Text> target(label);
        plat::Tween::Fade(
            plat::Ref<plat::Object>(label), [target] { return target ? target->color() : plat::Color{}; },
            [target](plat::Color c) {
                // The label may be destroyed mid-fade, so it is looked up again at each update.
                if (auto* t = target.Get()) t->SetColor(c);
            },
            0.0f, kFadeSeconds);
    }
}

} // namespace game
