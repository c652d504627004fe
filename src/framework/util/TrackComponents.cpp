/*
 * Sends authored analytics events when engine callbacks, button clicks or toggle changes arrive.
 * ViewTrack forwards its life-cycle calls directly, while the button and toggle components find
 * their control in Start and register a listener there. Those listeners hold a Ref to their
 * component and test it before each call, so a notice that comes after the component is gone does
 * nothing.
 */
#include "framework/util/TrackComponents.h"

#include "framework/ports/UiSoundPort.h"
#include "framework/util/GameTrackUtil.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

namespace {

void Send(const std::string& name, const std::string& value) {
    if (!name.empty()) GameTrackUtil::GameTrack(name, std::string_view(value));
}

} // namespace

void ViewTrack::Start() {
    Send(startTrack, startTrackValue);
}
void ViewTrack::OnEnable() {
    Send(onEnableTrack, onEnableTrackValue);
}
void ViewTrack::OnDisable() {
    Send(onDisable, onDisableValue);
}
void ViewTrack::OnDestroy() {
    Send(onDestroyTrack, onDestroyTrackValue);
}

void ButtonObjectExtension::Start() {
    btn = plat::Ref<plat::Button>(GetComponent<plat::Button>());
    // With no button on the object, nothing is registered.
    if (!btn) return;
    plat::Ref<ButtonObjectExtension> self(this);
    btn->onClick().AddListener([self] {
        if (self) self->OnClick();
    });
}

void ButtonObjectExtension::OnClick() {
    if (!ClickTrack.empty()) GameTrackUtil::GameTrack(ClickTrack, std::string_view(ClickTrackValue));
    if (!btnAudioName.empty()) {
        if (auto* sound = UiSound::Get()) sound->PlaySound(btnAudioName);
    }
}

void ToggleObjectExtension::GameTrack(bool on) {
    // The first call is swallowed even when toggleTrack is empty.
    if (!init) {
        init = true;
        return;
    }
    if (!toggleTrack.empty()) GameTrackUtil::GameTrack(toggleTrack, "switch", on ? "on" : "off");
}

void ToggleObjectExtension::Start() {
    auto* toggle = GetComponent<plat::Toggle>();
    if (toggle == nullptr) return;
    // Must come before the listener is added: this call uses up the skipped first notice, so the
    // first real switch is sent.
    GameTrack(toggle->isOn());
    plat::Ref<ToggleObjectExtension> self(this);
    toggle->onValueChanged().AddListener([self](bool on) {
        if (self) self->GameTrack(on);
    });
}

} // namespace game
