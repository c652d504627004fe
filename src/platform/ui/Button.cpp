/*
 * Left clicks and calls from code pass the same gate before the listeners run.
 */
#include "platform/ui/Button.h"

namespace plat {

bool Button::Press() {
    if (!IsActive() || !IsInteractable()) return false;
    m_onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

} // namespace plat
