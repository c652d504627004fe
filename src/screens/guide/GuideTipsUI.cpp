/*
 * Builds tutorial overlays and removes them when the guided action is done. MakeOverlay
 * instantiates the template and gives it a sorted canvas; what ends the overlay then differs. The
 * GuideTipsData form of CreateGuideUI ends at a click on a target button, CreateTileEntityGuide
 * ends when the watched piece leaves the board, and the form with a setup function leaves the
 * ending to its caller. CreateGuideFinger makes no overlay and hangs a finger on a button until it
 * is clicked.
 */
#include "screens/guide/GuideTipsUI.h"

#include "framework/ResourceManager.h"
#include "framework/util/UGUIExtension.h"
#include "screens/ScreenUtil.h"
#include "match3/scene/GameScene.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {

// Reuses the object's canvas and raycaster where it has them, so calling it again only changes the
// sorting order.
plat::Canvas* OwnCanvas(plat::GameObject* obj, int order, bool takesTaps) {
    auto* canvas = obj->GetComponent<plat::Canvas>();
    if (canvas == nullptr) canvas = obj->AddComponent<plat::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    if (takesTaps && obj->GetComponent<plat::GraphicRaycaster>() == nullptr) obj->AddComponent<plat::GraphicRaycaster>();
    return canvas;
}

plat::GameObject* MakeOverlay(plat::Transform* parent, int order, bool takesTaps) {
    plat::GameObject* overlay = ResourceManager::instance().InstantiateGameObject(GuideTipsUI::kOverlayId, parent);
    if (overlay == nullptr) {
        plat::Log::Error("GuideTipsUI: the guide overlay cannot be made");
        return nullptr;
    }
    // The template stretches over its parent; only its scale is reset.
    overlay->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    OwnCanvas(overlay, order, takesTaps);
    return overlay;
}

void Place(plat::GameObject* obj, plat::Vector2 p) {
    if (obj) obj->transform()->SetPosition({p.x, p.y, 0.0f});
}

// Watches the guided piece: once it has left the board (exploded), the overlay goes and the follow-up runs.
class TileGuideWatch final : public plat::Behaviour {
public:
    // CreateTileEntityGuide fills these three right after adding the component; until `scene` is
    // set, Update does nothing.
    plat::Ref<GameScene> scene;
    PieceId piece = 0;
    std::function<void()> cb;

    // The piece can only go in a frame the board runs; the engine may skip the frames between.
    bool NeedsEveryFrame() const override { return false; }
    void Update() override {
        GameScene* s = scene.Get();
        // With the scene gone there is no board to ask, so the overlay is not removed here and the
        // follow-up does not run.
        if (s == nullptr) return;
        if (s->Core().GetBoard().Find(piece) != nullptr) return;
        // The follow-up is moved out first, so it runs once at most and no longer depends on this
        // component, whose object is destroyed before the call.
        auto done = std::move(cb);
        cb = nullptr;
        plat::Destroy(gameObject());
        if (done) done();
    }
};

} // namespace

// Turns a world position into screen points with depth 0. Without a main camera the position comes
// back unchanged.
plat::Vector3 GuideTipsUI::BoardToOverlay(plat::Vector3 world) {
    const plat::Camera* camera = plat::Camera::main();
    if (camera == nullptr) return world;
    const plat::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y, 0.0f};
}

void GuideTipsUI::RaiseButton(plat::Button* btn, bool raised) {
    if (btn == nullptr) return;
    UGUIExtension::LiftAbove(btn->gameObject(), raised, kRaisedOrder);
}

// `setup` runs only when the template has a binder. No click is wired here, so the caller has to
// destroy the returned overlay or let it go with its parent.
plat::GameObject* GuideTipsUI::CreateGuideUI(plat::Transform* parent, const SetGuideUI& setup) {
    plat::GameObject* overlay = MakeOverlay(parent, kOverlayOrder, true);
    if (overlay == nullptr) return nullptr;
    if (auto* binder = overlay->GetComponent<PrefabBinder>(); binder && setup) setup(*binder);
    return overlay;
}

plat::GameObject* GuideTipsUI::CreateGuideUI(plat::Transform* parent, GuideTipsData data) {
    plat::GameObject* overlay = MakeOverlay(parent, kOverlayOrder, true);
    if (overlay == nullptr) return nullptr;
    auto* binder = overlay->GetComponent<PrefabBinder>();
    if (binder == nullptr) return overlay;
    plat::GameObject* text = screens::BoundObject(*binder, "text");
    plat::GameObject* finger = screens::BoundObject(*binder, "finger");
    plat::GameObject* arrow = screens::BoundObject(*binder, "arrow");
    plat::GameObject* bg = screens::BoundObject(*binder, "bg");
    if (text) {
        // An empty text hides the label, and the template's own wording is left unchanged beneath.
        text->SetActive(!data.textStr.empty());
        if (!data.textStr.empty()) binder->SetText("text", data.textStr);
        Place(text, data.textPosition);
    }
    if (finger) {
        finger->SetActive(data.showFinger);
        Place(finger, data.fingerPosition);
    }
    if (arrow) {
        arrow->SetActive(data.showArrow);
        Place(arrow, data.arrowPosition);
    }
    if (bg) bg->SetActive(data.showBg);

    plat::Button* target = data.btn;
    // With bg2btn the background itself becomes the target, so a tap on it ends the guide; it gets
    // a button if the template gave it none.
    if (data.bg2btn && bg) {
        target = bg->GetComponent<plat::Button>();
        if (target == nullptr) target = bg->AddComponent<plat::Button>();
    } else if (target != nullptr) {
        // Replaces the positions placed above: for a button at (2, 3) the visible marks go to (2,
        // 2.5). As children of the button they move with it and are lifted together with it.
        const plat::Vector3 at = target->transform()->position() + plat::Vector3{0.0f, -0.5f, 0.0f};
        for (plat::GameObject* mark : {finger, arrow}) {
            if (mark == nullptr || !mark->activeSelf()) continue;
            mark->transform()->SetParent(target->transform(), true);
            mark->transform()->SetPosition(at);
        }
        RaiseButton(target, true);
    }
    if (target == nullptr) {
        plat::Log::Warning("GuideTipsUI: an overlay without a target; it stays until its screen goes");
        return overlay;
    }
    // Screens can close before the click comes, so the handler holds references and tests each
    // one.
    const plat::Ref<plat::GameObject> overlayRef(overlay);
    // Visible marks may now hang under the button and would outlive the overlay, so they are
    // destroyed separately. Hidden ones were not moved and go with the overlay.
    const plat::Ref<plat::GameObject> fingerRef(finger && finger->activeSelf() ? finger : nullptr);
    const plat::Ref<plat::GameObject> arrowRef(arrow && arrow->activeSelf() ? arrow : nullptr);
    const plat::Ref<plat::Button> targetRef(target);
    const bool raised = !data.bg2btn;
    // The follow-up comes last, when the old guide's objects have been given up, so it can start
    // the next guide.
    UGUIExtension::OnceOnClick(target, [overlayRef, fingerRef, arrowRef, targetRef, raised, cb = std::move(data.cb)] {
        if (raised && targetRef) RaiseButton(targetRef.Get(), false);
        if (fingerRef) plat::Destroy(fingerRef.Get());
        if (arrowRef) plat::Destroy(arrowRef.Get());
        if (overlayRef) plat::Destroy(overlayRef.Get());
        if (cb) cb();
    });
    return overlay;
}

// The overlay hangs under the object named "Canvas", or under no parent when there is none, and
// not under the transform passed in. Null means that no guide was made and `data.cb` will not run.
plat::GameObject* GuideTipsUI::CreateTileEntityGuide(plat::Transform*, GameScene& scene, int cell, GuideTipsData data) {
    const auto& board = scene.Core().GetBoard();
    const auto& positions = scene.tilePositions();
    // The range checks come before board.At, and the positions are checked by their own size
    // because they are indexed below: with 64 positions, cell 64 is refused.
    if (cell < 0 || cell >= board.CellCount() || cell >= static_cast<int>(positions.size()) || !board.At(cell)) {
        plat::Log::Warning("GuideTipsUI: the guided cell " + std::to_string(cell) + " holds no piece");
        return nullptr;
    }
    plat::GameObject* canvasRoot = plat::GameObject::Find("Canvas");
    // Made without a raycaster, since the tap is meant for the board beneath.
    plat::GameObject* overlay = MakeOverlay(canvasRoot ? canvasRoot->transform() : nullptr, kTileOverlayOrder, false);
    if (overlay == nullptr) return nullptr;
    // The offsets below are in overlay points, so the piece's world position is converted first.
    const plat::Vector3 piece = BoardToOverlay(positions[static_cast<size_t>(cell)]);
    constexpr float kUnit = 100.0f; // one board cell of offset, in overlay points
    if (auto* binder = overlay->GetComponent<PrefabBinder>()) {
        if (plat::GameObject* text = screens::BoundObject(*binder, "text")) {
            text->SetActive(!data.textStr.empty());
            if (!data.textStr.empty()) binder->SetText("text", data.textStr);
            Place(text, data.textPosition);
        }
        if (plat::GameObject* finger = screens::BoundObject(*binder, "finger")) {
            finger->SetActive(data.showFinger);
            // Down and to the right of the piece: at (300, 500) the finger goes to (360, 440).
            finger->transform()->SetPosition(piece + plat::Vector3{0.6f * kUnit, -0.6f * kUnit, 0.0f});
            if (data.showFinger) OwnCanvas(finger, kTileOrder, false);
        }
        if (plat::GameObject* arrow = screens::BoundObject(*binder, "arrow")) {
            arrow->SetActive(data.showArrow);
            // Straight below the piece's centre: at (300, 500) the arrow goes to (300, 470).
            arrow->transform()->SetPosition(piece + plat::Vector3{0.0f, -0.3f * kUnit, 0.0f});
            if (data.showArrow) OwnCanvas(arrow, kTileOrder, false);
        }
        if (plat::GameObject* bg = screens::BoundObject(*binder, "bg")) {
            bg->SetActive(data.showBg);
            // The board under the background takes the tap, and stays in sight: the front ends draw the board
            // beneath the overlay, not the guided piece above it, so the background only shades it lightly.
            if (auto* image = bg->GetComponent<plat::Image>()) {
                image->SetRaycastTarget(false);
                plat::Color shade = image->color();
                // Only ever lightens: an alpha of 0.6 becomes 0.1, one of 0.05 stays.
                shade.a = std::min(shade.a, 0.1f);
                image->SetColor(shade);
            }
        }
    }
    auto* watch = overlay->AddComponent<TileGuideWatch>();
    watch->scene = &scene;
    // The id is kept and not the cell, so a piece that moves to another cell is still found and
    // the guide stays.
    watch->piece = board.At(cell).id;
    watch->cb = std::move(data.cb);
    return overlay;
}

void GuideTipsUI::CreateGuideFinger(plat::Button* btn, plat::Vector3 offset) {
    if (btn == nullptr) return;
    plat::Transform* t = btn->transform();
    // A finger already on the button ends the call here, before a second finger or a second click
    // handler is added.
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == kFingerName) return;
    plat::GameObject* finger = ResourceManager::instance().InstantiateGameObject(kFingerId, t);
    if (finger == nullptr) return;
    finger->SetName(kFingerName);
    finger->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    finger->transform()->SetPosition(t->position() + offset);
    const plat::Ref<plat::GameObject> ref(finger);
    // One click is enough to remove the finger; the reference covers a finger that went earlier by
    // other means.
    UGUIExtension::OnceOnClick(btn, [ref] {
        if (ref) plat::Destroy(ref.Get());
    });
}

plat::GameObject* GuideTipsUIAdapter::CreateGuideUI(plat::Transform* parent,
                                                    std::function<void(plat::GameObject*)> setup) {
    // The wrapper passed on is never empty, even when `setup` is, so the emptiness test has to
    // happen inside it.
    return GuideTipsUI::CreateGuideUI(parent, [setup = std::move(setup)](PrefabBinder& binder) {
        if (setup) setup(binder.gameObject());
    });
}

} // namespace game
