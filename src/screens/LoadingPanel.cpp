/*
 * Places the start-up panel, steps its tips and takes it away again. Create attaches the behaviour
 * to the template's instance and records it in s_panel, the one reference through which
 * LoadingProgressFinish finds it. Awake binds the text and the animation relay, and Start hands
 * control to the caller's action. Finish ends the cycle by clearing s_panel.
 */
#include "screens/LoadingPanel.h"

#include "framework/FrameworkComponents.h"
#include "framework/GameLogger.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/util/GameTrackNameDef.h"
#include "framework/util/GameTrackUtil.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/sys/Localization.h"
#include "platform/ui/Canvas.h"

namespace game {

LoadingPanel* LoadingPanel::Create(std::function<void()> cb) {
    // The packaged template names framework components, which may not be registered this early.
    RegisterFrameworkComponents();
    auto prefab = plat::Resources::Load<plat::Template>(kTemplate);
    plat::GameObject* canvasObject = plat::GameObject::Find("Canvas");
    if (!prefab) {
        GameLogger::LogError(std::string("LoadingPanel: no packaged template ") + kTemplate);
        return nullptr;
    }
    plat::GameObject* obj = prefab->Instantiate(canvasObject ? canvasObject->transform() : nullptr);
    if (obj == nullptr) return nullptr;
    auto* loading = obj->AddComponent<LoadingPanel>();
    // The action is stored after AddComponent, so Awake cannot count on it; Start is the place
    // that runs it.
    loading->m_cb = std::move(cb);
    s_panel = plat::Ref<LoadingPanel>(loading);
    auto* canvas = obj->GetComponent<plat::Canvas>();
    if (canvas == nullptr) canvas = obj->AddComponent<plat::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortingOrder);
    return loading;
}

void LoadingPanel::LoadingProgressFinish() {
    if (LoadingPanel* live = s_panel.Get()) live->Finish();
}

void LoadingPanel::Awake() {
    GameLogger::Init();
    auto* binder = gameObject()->GetComponent<PrefabBinder>();
    if (binder != nullptr) {
        progress = plat::Ref<plat::GameObject>(binder->GetGameObject("progress"));
        text = plat::Ref<plat::Text>(binder->GetObj<plat::Text>("text"));
        if (auto* relay = binder->GetObj<AnimationEventTrigger>("aniEvent")) {
            plat::Ref<LoadingPanel> self(this);
            relay->aniEvent = [self](const std::string& evt) {
                if (self) self->OnAniEvent(evt);
            };
        }
    }
    GameLogger::Log("device language: " + plat::Localization::DeviceLanguageCode());
    Show(0);
    index = 1;
}

void LoadingPanel::Start() {
    if (m_cb) {
        // The action is moved out and the member cleared before the call, so it runs at most once.
        auto cb = std::move(m_cb);
        m_cb = nullptr;
        cb();
    }
}

void LoadingPanel::OnAniEvent(const std::string& evt) {
    if (evt != "change") return;
    // index names the tip to show next. After the sixth tip it is 6, which is past the array, so
    // the next "change" wraps to 0, shows the first tip and leaves 1.
    if (index >= static_cast<int>(str_info.size())) index = 0;
    Show(index);
    ++index;
}

void LoadingPanel::Show(int tip) {
    if (text) text->SetText(plat::Localization::Translate(str_info[static_cast<size_t>(tip)]));
}

std::string LoadingPanel::CurrentTip() const {
    return text ? text->text() : std::string();
}

void LoadingPanel::Finish() {
    GameTrackUtil::GameTrackImmediately(GameTrackNameDef::app_open_suc);
    // With the reference cleared first, a second LoadingProgressFinish finds no panel and does
    // nothing.
    s_panel = {};
    plat::Destroy(gameObject());
}

} // namespace game
