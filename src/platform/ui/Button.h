#pragma once
// Button: calls its click listeners when it is clicked while it takes input.

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& onClick() { return m_onClick; }
    const UIEvent<>& onClick() const { return m_onClick; }

    // A click from code: the same checks as a tap. Answers whether the listeners ran.
    bool Press();
    void OnPointerClick(PointerEventData& data) override;

private:
    UIEvent<> m_onClick;
};

} // namespace plat
