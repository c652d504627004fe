/*
 * Opens, wires and closes the settings popup. OnShow connects the buttons and toggles; a close
 * press triggers the "close" animation, whose event comes back through the trigger relay and calls
 * CloseView. Without an animator the press calls CloseView itself.
 */
#include "screens/SettingView.h"

#include "ads/ports/AdScreensPort.h"
#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/ui/Toggle.h"
#include "screens/AudioManager.h"
#include "screens/ScreenSettings.h"
#include "screens/ScreenUtil.h"
#include "sdk/backend/TWConfig.h"

namespace game {

void SettingView::CreateView() {
    PanelManager::instance().ShowPanel<SettingView>(std::string(kPanelName), kResId, 0);
}

void SettingView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void SettingView::OnShow(plat::GameObject*) {
    // Cleared on each showing, or a close press from the last one would block the button.
    onBtn = false;
    AudioManager& audio = AudioManager::instance();
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr) return;
    plat::Ref<plat::Animator> animator(binder->GetAnimator("anim"));
    // The address is read at the click, so a later ScreenSettings::Set still counts while the
    // popup is open.
    binder->SetBtnClick("Button_terms", [] { plat::Application::OpenURL(ScreenSettings::Instance().termsUrl); });
    binder->SetBtnClick("Button_privacy", [] { plat::Application::OpenURL(ScreenSettings::Instance().privacyUrl); });
    binder->SetBtnClick("Button_maxMediation", [] {
        if (auto* ads = AdScreens::Get()) ads->ShowMediationDebugger();
    });
    screens::SetBoundActive(*binder, "Button_maxMediation", Tarnwick::TWConfig::Instance().debug);
    // The callbacks test this reference before use, since they can run after the view has gone.
    plat::Ref<SettingView> self(this);
    binder->SetBtnClick("Button_close", [self, animator] {
        if (!self || self->onBtn) return;
        self->onBtn = true;
        if (animator) {
            animator->SetTrigger("close");
        } else {
            self->CloseView(); // a template without its animation closes at once
        }
    });
    // The toggle takes the stored state without notifying, so opening the popup does not write the
    // switch back.
    if (auto* sound = binder->SetToggle("Toggle_sound", [](bool on) { AudioManager::instance().SetSoundSwitch(on); }))
        sound->SetIsOnWithoutNotify(audio.GetSoundSwitch());
    if (auto* music = binder->SetToggle("Toggle_music", [](bool on) { AudioManager::instance().SetBgmSwitch(on); }))
        music->SetIsOnWithoutNotify(audio.GetBgmSwitch());
    if (auto* relay = binder->GetObj<AnimationEventTrigger>("animTrigger")) {
        // Whatever text the event carries, it hides the panel.
        relay->aniEvent = [self](const std::string&) {
            if (self) self->CloseView();
        };
    }
}

} // namespace game
