/*
 * Adds click handling, sorting and tinting to existing UI objects. Click helpers attach to a
 * button's own event or chain onto the callback of a listener component, so earlier handlers are
 * kept. The tint calls share Tint, which handles one object, and TintTree, which walks the
 * children. Null objects are ignored throughout the public calls.
 */
#include "framework/util/UGUIExtension.h"

#include "framework/GameLogger.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

#include <memory>

namespace game {

void UGUIExtension::SetButton(plat::Transform* transform, std::function<void()> action) {
    if (transform == nullptr) return;
    // An object without a button is skipped silently; repeated calls add further listeners.
    if (auto* button = transform->gameObject()->GetComponent<plat::Button>()) {
        button->onClick().AddListener(std::move(action));
    }
}

void UGUIExtension::LiftAbove(plat::GameObject* object, bool lifted, int order) {
    if (object == nullptr) return;
    auto* canvas = object->GetComponent<plat::Canvas>();
    // A canvas is added just for lifting. Lowering leaves it in place with its sorting override
    // off and order 0, and a later lift uses it again.
    if (lifted && canvas == nullptr) canvas = object->AddComponent<plat::Canvas>();
    if (canvas != nullptr) {
        canvas->SetOverrideSorting(lifted);
        canvas->SetSortingOrder(lifted ? order : 0);
    }
    // An object sorted on its own canvas needs its own raycaster to receive clicks.
    if (lifted && object->GetComponent<plat::GraphicRaycaster>() == nullptr)
        object->AddComponent<plat::GraphicRaycaster>();
}

void UGUIExtension::OnceOnClick(plat::Button* button, std::function<void()> action) {
    if (button == nullptr) return;
    // The listener needs its own id, which is known only after AddListener returns, so the lambda
    // shares a box that is filled in afterwards.
    auto id = std::make_shared<int>(0);
    const plat::Ref<plat::Button> ref(button);
    *id = button->onClick().AddListener([ref, id, action = std::move(action)] {
        // Removal comes before the action, so a click raised from inside the action does not run
        // it a second time.
        if (ref) ref->onClick().RemoveListener(*id);
        if (action) action();
    });
}

namespace {

// Answers false when the object carries no image.
bool Tint(plat::Transform* transform, float r, float g, float b, float a) {
    auto* image = transform->gameObject()->GetComponent<plat::Image>();
    if (image == nullptr) return false;
    const plat::Color c = image->color();
    // Multiplies the present color instead of replacing it, so calls add up: an alpha of 0.5
    // tinted twice by 0.5 ends at 0.125.
    image->SetColor(plat::Color(c.r * r, c.g * g, c.b * b, c.a * a));
    return true;
}

bool TintTree(plat::Transform* transform, float r, float g, float b, float a) {
    bool all = Tint(transform, r, g, b, a);
    // The recursive call stands left of && on purpose: with all first, one object without an image
    // would stop the tinting of its later siblings.
    for (int i = 0; i < transform->childCount(); ++i) all = TintTree(transform->GetChild(i), r, g, b, a) && all;
    return all;
}

} // namespace

void UGUIExtension::SetImageColor(plat::Transform* transform, float r, float g, float b, float a) {
    if (transform != nullptr) Tint(transform, r, g, b, a);
}

void UGUIExtension::SetImagesColor(plat::Transform* transform, float r, float g, float b, float a) {
    if (transform == nullptr) return;
    // Images are tinted even when some objects lack one; the warning is written once for the whole
    // tree.
    if (!TintTree(transform, r, g, b, a)) {
        GameLogger::LogWarning("SetImagesColor: objects without an image under " + transform->name() + " skipped");
    }
}

void ButtonClickHelper::AddClickEvent(plat::GameObject* object, VoidDelegate callback) {
    if (object == nullptr) return;
    auto* listener = EventTriggerListener::Get(object);
    listener->onClick = Chain(std::move(listener->onClick), std::move(callback));
}

void ButtonClickHelper::AddOnlyClickEvent(plat::GameObject* object, VoidDelegate callback) {
    // An empty callback is refused here because the wrapper below would hide it and calling it
    // would throw.
    if (object == nullptr || !callback) return;
    auto* listener = PointerClickListener::Get(object);
    plat::Ref<plat::GameObject> target(object);
    // The callback receives the object given at registration, not the event's argument, and is
    // skipped once that object is gone.
    listener->onClick = Chain(std::move(listener->onClick), [target, callback](plat::GameObject*) {
        if (target) callback(target.Get());
    });
}

} // namespace game
