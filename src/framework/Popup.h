#pragma once
// Popup: the base of every popup that a scene opens over the board on a darkening panel of its own (BaseScene).
// Main thread only.

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/UIEvent.h"

namespace game {

class BaseScene;

class Popup : public plat::Behaviour {
public:
    // The scene that opened it.
    plat::Ref<BaseScene> parentScene;
    // Raised when the popup starts and when it closes.
    plat::UIEvent<> onOpen;
    plat::UIEvent<> onClose;
    // The popup's animator, taken when it is created; may be absent.
    plat::Ref<plat::Animator> animator;

    // Seconds the closing animation plays before the popup object goes.
    static constexpr float kCloseAnimationTime = 0.5f;

    void Awake() override;
    void Start() override;
    // Raises onClose, closes the scene's top panel, then plays "Close" and destroys the popup 0.5 seconds later
    // (at once without an animator). A popup that is already closing ignores further calls, so a second tap on
    // its close button cannot close the popup beneath it.
    void Close();
    bool isClosing() const { return m_closing; }

protected:
    virtual plat::Routine DestroyPopup();

private:
    bool m_closing = false;
};

} // namespace game
