#include "framework/Popup.h"

#include "framework/BaseScene.h"

namespace game {

void Popup::Awake() {
    animator = plat::Ref<plat::Animator>(GetComponent<plat::Animator>());
}

void Popup::Start() {
    onOpen.Invoke();
}

void Popup::Close() {
    if (m_closing) return;
    m_closing = true;
    onClose.Invoke();
    if (BaseScene* scene = parentScene.Get()) scene->ClosePopup();
    if (plat::Animator* a = animator.Get()) {
        a->Play("Close");
        StartCoroutine(DestroyPopup());
    } else {
        plat::Destroy(gameObject());
    }
}

plat::Routine Popup::DestroyPopup() {
    co_await plat::WaitForSeconds(kCloseAnimationTime);
    plat::Destroy(gameObject());
}

} // namespace game
