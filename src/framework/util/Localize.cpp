/*
 * Applies translations to the text on the same object and lets an image next to it follow through
 * LocalizeEvent.
 */
#include "framework/util/Localize.h"

#include "platform/sys/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void Localize::OnLocalize() {
    if (!term.empty()) {
        if (auto* text = GetComponent<plat::TextBase>()) text->SetText(plat::Localization::Translate(term));
    }
    // Raised even with an empty term or no text, so image-only objects still get resized.
    LocalizeEvent.Invoke();
}

void LocalizeTarget_ImageBack::Awake() {
    auto* localize = GetComponent<Localize>();
    if (localize == nullptr) return;
    plat::Ref<LocalizeTarget_ImageBack> self(this);
    // The Ref is tested on each call because the listener is not removed here when this component
    // goes.
    localize->LocalizeEvent.AddListener([self] {
        if (self) ResizeImage(self.Get());
    });
}

void LocalizeTarget_ImageBack::ResizeImage(plat::Behaviour* owner) {
    if (owner == nullptr) return;
    if (auto* image = owner->GetComponent<plat::Image>()) image->SetNativeSize();
}

void Temp::Start() {
    if (temp) plat::Instantiate(temp.Get(), transform());
}

} // namespace game
