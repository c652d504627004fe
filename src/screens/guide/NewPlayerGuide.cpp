#include "screens/guide/NewPlayerGuide.h"

#include "cash/ports/CashScreensPort.h"
#include "framework/util/GameTrackUtil.h"
#include "match3/scene/GameScene.h"
#include "screens/ScreenUtil.h"
#include "screens/guide/GuideManager.h"
#include "screens/guide/GuideTipsUI.h"

#include "platform/engine/Screen.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

constexpr float kUnit = 100.0f; // one board cell of offset, in overlay points

// The overlay of the two button steps: no text, no arrow, the finger on the button, the button raised.
plat::GameObject* FingerOnButton(BasePanel& panel, plat::Button* btn) {
    return GuideTipsUI::CreateGuideUI(panel.transform(), [btn](PrefabBinder& binder) {
        binder.SetText("text", "");
        screens::SetBoundActive(binder, "arrow", false);
        if (plat::GameObject* finger = screens::BoundObject(binder, "finger")) {
            finger->transform()->SetParent(btn->transform(), false);
            finger->transform()->SetLocalPosition({120.0f, -40.0f, 0.0f});
            finger->SetActive(true);
        }
        GuideTipsUI::RaiseButton(btn, true);
        screens::SetBoundActive(binder, "bg", true);
    });
}

// The finger was moved under the button; it goes with the overlay.
plat::Ref<plat::GameObject> FingerOf(plat::GameObject* overlay) {
    auto* binder = overlay ? overlay->GetComponent<PrefabBinder>() : nullptr;
    return plat::Ref<plat::GameObject>(binder ? screens::BoundObject(*binder, "finger") : nullptr);
}

// The step's handler on its button, on every tap: the event at once, the button lowered again, `then`, and the
// finger and the overlay removed while they are still there.
void OnGuidedPress(plat::GameObject* overlay, plat::Button* playBtn, const char* eventName,
                   std::function<void()> then) {
    const plat::Ref<plat::GameObject> overlayRef(overlay);
    const plat::Ref<plat::GameObject> fingerRef = FingerOf(overlay);
    const plat::Ref<plat::Button> btn(playBtn);
    playBtn->onClick().AddListener([overlayRef, fingerRef, btn, eventName, then = std::move(then)] {
        GameTrackUtil::GameTrackImmediately(eventName);
        if (btn) GuideTipsUI::RaiseButton(btn.Get(), false);
        if (then) then();
        if (fingerRef) plat::Destroy(fingerRef.Get());
        if (overlayRef) plat::Destroy(overlayRef.Get());
    });
}

} // namespace

void NewPlayerGuide::CheckMainView(BasePanel& mainView, plat::Button* playBtn) {
    if (GuideManager::instance().data.enterLevelGuideComplete || playBtn == nullptr) return;
    // The finger on the play button; the main view or its button may be gone by the time it runs.
    auto step = [view = plat::Ref<BasePanel>(&mainView), btn = plat::Ref<plat::Button>(playBtn)] {
        if (!view || !btn || GuideManager::instance().data.enterLevelGuideComplete) return;
        plat::GameObject* overlay = FingerOnButton(*view.Get(), btn.Get());
        if (overlay != nullptr) OnGuidedPress(overlay, btn.Get(), "click_MainView_playbtn", nullptr);
    };
    // A cash user meets the first-withdrawal guide first; a coin user goes to the play button at once.
    CashScreensPort* cash = CashScreens::Get();
    if (cash != nullptr && screens::IsRewardUser()) {
        cash->OpenWithdrawGuide(std::move(step));
    } else {
        step();
    }
}

void NewPlayerGuide::CheckGameEnterView(BasePanel& popup, plat::Button* playBtn) {
    if (GuideManager::instance().data.enterLevelGuideComplete || playBtn == nullptr) return;
    if (!playBtn->gameObject()->activeInHierarchy()) return;
    plat::GameObject* overlay = FingerOnButton(popup, playBtn);
    if (overlay == nullptr) return;
    OnGuidedPress(overlay, playBtn, "click_GameEnterView_playbtn", [] {
        GuideManager& guides = GuideManager::instance();
        if (guides.data.enterLevelGuideComplete) return;
        guides.data.enterLevelGuideComplete = true;
        guides.SaveData();
    });
}

plat::GameObject* NewPlayerGuide::CheckGameView(BasePanel& screen, GameScene& scene) {
    GuideManager& guides = GuideManager::instance();
    if (guides.data.levelGuideComplete) return nullptr;
    const auto& board = scene.Core().GetBoard();
    const auto& positions = scene.tilePositions();
    // The gate takes only the guided cell, so it must hold a group the tap bursts: a lone piece there is given a
    // neighbour of its colour; where none can be made the step is skipped rather than leaving no tap that works.
    if (kGuideCell >= board.CellCount() || kGuideCell >= static_cast<int>(positions.size()) ||
        !board.At(kGuideCell) || !scene.MakeGroupAt(kGuideCell)) {
        plat::Log::Warning("NewPlayerGuide: the first board has no group to tap in cell " +
                           std::to_string(kGuideCell) + "; the level step is skipped");
        guides.data.levelGuideComplete = true;
        guides.SaveData();
        return nullptr;
    }
    const plat::Vector3 piece = GuideTipsUI::BoardToOverlay(positions[static_cast<size_t>(kGuideCell)]);
    GuideTipsData data;
    data.showBg = true;
    data.textStr = plat::Localization::Translate(kTapTerm);
    data.showFinger = true;
    // Above the piece, across the middle of the screen so the whole tip stays on it.
    data.textPosition = {static_cast<float>(plat::Screen::width()) / 2.0f, piece.y + kUnit};
    const plat::Ref<BasePanel> screenRef(&screen);
    const plat::Ref<GameScene> sceneRef(&scene);
    data.cb = [screenRef, sceneRef] {
        GameTrackUtil::GameTrackImmediately("guide", "result", "set1");
        if (screenRef && sceneRef) CheckShowStep(*screenRef.Get(), *sceneRef.Get());
    };
    return GuideTipsUI::CreateTileEntityGuide(screen.transform(), scene, kGuideCell, std::move(data));
}

plat::GameObject* NewPlayerGuide::CheckShowStep(BasePanel& screen, GameScene& scene) {
    const plat::Vector3 limit = GuideTipsUI::BoardToOverlay(scene.limitTextPosition);
    GuideTipsData data;
    data.showBg = true;
    data.showArrow = true;
    data.arrowPosition = {limit.x + kUnit, limit.y};
    data.textPosition = {static_cast<float>(plat::Screen::width()) / 2.0f, limit.y - kUnit};
    data.textStr = plat::Localization::Translate(kMovesTerm);
    data.bg2btn = true;
    data.cb = [] {
        GameTrackUtil::GameTrackImmediately("guide", "result", "set2");
        GuideManager& guides = GuideManager::instance();
        guides.data.levelGuideComplete = true;
        guides.SaveData();
    };
    return GuideTipsUI::CreateGuideUI(screen.transform(), std::move(data));
}

} // namespace game
