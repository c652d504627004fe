/*
 * Opens and closes popups over the level, each on a full-size panel that fades in and out. Both
 * OpenPopup forms end in MakePanel, which pushes the panel, and Place, which pushes the popup, in
 * the same step with no wait between them, so the two stacks stay paired. ClosePopup pops both at
 * once and leaves the fade to finish the visible part.
 */
#include "framework/BaseScene.h"

#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/engine/Time.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace game {

void BaseScene::OpenPopup(const std::string& path, OnOpened onOpened, bool darkenBackground) {
    (void)darkenBackground;
    StartCoroutine(OpenFromPath(path, std::move(onOpened)));
}

void BaseScene::OpenPopup(int resId, OnOpened onOpened, bool darkenBackground) {
    (void)darkenBackground;
    plat::GameObject* instance = ResourceManager::instance().InstantiateGameObject(resId);
    if (instance == nullptr) return; // the resource manager has reported it
    StartCoroutine(OpenFromInstance(plat::Ref<plat::GameObject>(instance), std::move(onOpened)));
}

plat::Routine BaseScene::OpenFromPath(std::string path, OnOpened onOpened) {
    auto request = plat::Resources::LoadAsync(path);
    while (!request->isDone()) co_await plat::NextFrame();
    auto prefab = std::dynamic_pointer_cast<plat::Template>(request->asset());
    if (!prefab) {
        // Opening nothing keeps the two stacks in step and the counter unmoved.
        GameLogger::LogError("OpenPopup Error, no popup template: " + path);
        co_return;
    }
    plat::GameObject* panel = MakePanel();
    Place(prefab->Instantiate(panel->transform()), panel, onOpened);
}

plat::Routine BaseScene::OpenFromInstance(plat::Ref<plat::GameObject> instance, OnOpened onOpened) {
    co_await plat::NextFrame();
    // The instance may have been destroyed during the frame's wait. Leaving before MakePanel
    // avoids a panel with no popup on it.
    if (!instance) co_return;
    plat::GameObject* panel = MakePanel();
    instance->transform()->SetParent(panel->transform(), false);
    Place(instance.Get(), panel, onOpened);
}

plat::GameObject* BaseScene::MakePanel() {
    plat::Transform* parent = canvas ? canvas->transform() : nullptr;
    plat::GameObject* panel = plat::CreateUIObject("Panel", parent);
    auto* rect = plat::RectOf(panel);
    // Anchors at the parent's corners with a zero size delta make the panel fill its parent and
    // follow its size.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* image = panel->AddComponent<plat::Image>();
    // Starts fully transparent, and must be set before the fade begins, because Fade takes its
    // starting alpha from the image.
    image->SetColor(plat::Color(0.0f, 0.0f, 0.0f, 0.0f));
    currentPanels.emplace_back(panel);

    auto* layer = panel->GetComponent<plat::Canvas>();
    if (layer == nullptr) {
        layer = panel->AddComponent<plat::Canvas>();
        layer->SetOverrideSorting(true);
        panel->AddComponent<plat::GraphicRaycaster>();
    }
    layer->SetSortingOrder(PanelManager::instance().GetNextSortingOrder(0));
    StartCoroutine(Fade(plat::Ref<plat::Image>(image), kPanelAlpha, kFadeTime, {}));
    return panel;
}

void BaseScene::Place(plat::GameObject* popupObject, plat::GameObject* panel, const OnOpened& onOpened) {
    (void)panel;
    Popup* popup = popupObject->GetComponent<Popup>();
    if (popup == nullptr) popup = popupObject->AddComponent<Popup>();
    popup->parentScene = plat::Ref<BaseScene>(this);
    // The callback runs before the popup is pushed, so it can set the popup up but must not call
    // ClosePopup, which would act on the stack as it was without this popup.
    if (onOpened) onOpened(popup);
    currentPopups.emplace_back(popupObject);
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    // The stacks shrink before the fade starts, so HasOpenPopup already disregards this popup
    // while its panel is still fading.
    currentPopups.pop_back();
    if (currentPanels.empty()) return;
    plat::Ref<plat::GameObject> panel = currentPanels.back();
    currentPanels.pop_back();
    if (!panel) return;
    plat::Ref<plat::Image> image(panel->GetComponent<plat::Image>());
    const plat::Canvas* layer = panel->GetComponent<plat::Canvas>();
    // Read now and captured by value, because the counter is stepped back after the panel has been
    // handed to Destroy.
    const int order = layer ? layer->sortingOrder() : 0;
    StartCoroutine(Fade(image, 0.0f, kFadeTime, [panel, order] {
        // A popup still playing its closing animation outlives its panel: it moves up, where it is.
        if (plat::Transform* t = panel ? panel->transform() : nullptr) {
            while (t->childCount() > 0) t->GetChild(0)->SetParent(t->parent(), true);
        }
        plat::Destroy(panel);
        PanelManager::instance().RefreshCurSortingOrder(order);
    }));
}

void BaseScene::CloseCurrentPopup() {
    if (currentPopups.empty()) return;
    Popup* popup = currentPopups.back() ? currentPopups.back()->GetComponent<Popup>() : nullptr;
    if (popup != nullptr) {
        popup->Close();
    } else {
        // Its object went without closing: take it and its panel off the stacks so they stay in step.
        ClosePopup();
    }
}

plat::Routine BaseScene::Delay(float seconds, std::function<void()> action) {
    co_await plat::WaitForSeconds(seconds);
    if (action) action();
}

plat::Routine BaseScene::Fade(plat::Ref<plat::Image> image, float target, float duration, std::function<void()> done) {
    const float from = image ? image->color().a : target;
    float t = 0.0f;
    while (t < 1.0f) {
        co_await plat::NextFrame();
        t += plat::Time::deltaTime() / duration;
        // If the image is destroyed midway, the loop goes on counting without it, so done still
        // runs and ClosePopup's clean-up is not lost.
        if (plat::Image* i = image.Get()) {
            plat::Color c = i->color();
            // t can pass 1 on a long last frame; the clamp makes the fade end exactly on target.
            c.a = from + (target - from) * std::min(t, 1.0f);
            i->SetColor(c);
        }
    }
    if (done) done();
}

} // namespace game
