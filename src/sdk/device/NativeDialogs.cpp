/*
 * Shows the two Android views through static Java calls and routes their answers back into game
 * callbacks. Show makes the scene object if needed, stores the callbacks in the shared Statics and
 * passes Java the object's name together with the message names. The answers arrive in
 * OnNativeMessage, which compares them with the same constants. Progress-dialog callbacks are used
 * up by one click, while the touch callbacks stay for repeated touches.
 */
#include "sdk/device/NativeDialogs.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/sys/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/vendor/AndroidSim.h"
#include "sdk/backend/StringCategory.h"

namespace Tarnwick {

namespace {

namespace N = plat::AndroidNames;

constexpr float kDelaySeconds = 0.02f;

struct Statics {
    plat::Ref<AndroidProgressDialog> progress;
    std::function<void()> neutralClicked, positiveClicked;
    plat::Ref<AndroidTouchDetectDialog> touch;
    std::function<void()> uiAction, webviewAction;
};

Statics& St() {
    static Statics s;
    return s;
}

void CallStatic(std::string_view cls, const char* method, const plat::JavaArgs& args = {}) {
    const auto r = plat::JavaBridge::Shared().CallStatic(std::string(cls), method, args);
    if (!r.ok) plat::Log::Error(std::string("NativeDialogs: ") + method + " failed: " + r.error);
}

// Returns the held component, or makes a new one when the reference yields null. The object is
// kept across scene loads because the Java side addresses it by name and must still find it after
// a scene change.
template <class T> T* MakeOnce(plat::Ref<T>& held, std::string_view name) {
    if (T* existing = held.Get()) return existing;
    plat::GameObject* object = plat::GameObject::Create(std::string(name));
    plat::DontDestroyOnLoad(object);
    held = plat::Ref<T>(object->template AddComponent<T>());
    return held.Get();
}

} // namespace

// ---- Progress dialog ----

void AndroidProgressDialog::Show(const std::string& title, const std::string& message,
                                 const std::string& progressMessage, const std::string& neutralButtonText,
                                 std::function<void()> neutralClicked, const std::string& positiveButtonText,
                                 std::function<void()> positiveClicked, int currentProgress,
                                 bool outsideTouchThrough) {
    AndroidProgressDialog* dialog = MakeOnce(St().progress, kObjectName);
    // Both callbacks are in place before Java is called, so an answer finds the ones of this
    // dialog. Callbacks of an earlier dialog that were never used are dropped here.
    St().neutralClicked = std::move(neutralClicked);
    St().positiveClicked = std::move(positiveClicked);
    // The arguments are positional and do not follow the order of Show's parameters: the progress
    // number comes second, and progressMessage precedes message.
    CallStatic(N::kProgressDialog, "show",
               {title, currentProgress, progressMessage, message, neutralButtonText, positiveButtonText,
                outsideTouchThrough, dialog->gameObject()->name(), std::string(kNeutralMessage),
                std::string(kPositiveMessage)});
}

void AndroidProgressDialog::Remove() {
    CallStatic(N::kProgressDialog, "remove");
}

AndroidProgressDialog* AndroidProgressDialog::Dialog() {
    return St().progress.Get();
}

void AndroidProgressDialog::ResetStatics() {
    St().progress = {};
    St().neutralClicked = nullptr;
    St().positiveClicked = nullptr;
}

void AndroidProgressDialog::OnNeutralClicked() {
    StartCoroutine(InvokeNeutralDelayed());
}

plat::Routine AndroidProgressDialog::InvokeNeutralDelayed() {
    co_await plat::WaitForSecondsRealtime(kDelaySeconds);
    // The callback is taken out and the slot cleared before the call. A second click then finds
    // nothing to run, and a callback that calls Show again does not have its new callbacks wiped
    // afterwards. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    auto callback = std::move(St().neutralClicked);
    St().neutralClicked = nullptr;
    if (callback) callback();
}

void AndroidProgressDialog::OnPositiveClicked() {
    auto callback = std::move(St().positiveClicked);
    St().positiveClicked = nullptr;
    if (callback) callback();
}

void AndroidProgressDialog::OnNativeMessage(const std::string& method, const std::string&) {
    if (method == kNeutralMessage)
        OnNeutralClicked();
    else if (method == kPositiveMessage)
        OnPositiveClicked();
}

// ---- Touch overlay ----

void AndroidTouchDetectDialog::Show(std::function<void()> uiAction, std::function<void()> webviewAction) {
    AndroidTouchDetectDialog* dialog = MakeOnce(St().touch, kObjectName);
    St().uiAction = std::move(uiAction);
    St().webviewAction = std::move(webviewAction);
    CallStatic(N::kTouchDialog, "show", {dialog->gameObject()->name(), std::string(kTouchMessage)});
}

void AndroidTouchDetectDialog::Remove() {
    // No component means that Show has not made the overlay, so the Java call is skipped.
    if (St().touch.Get()) CallStatic(N::kTouchDialog, "hide");
}

AndroidTouchDetectDialog* AndroidTouchDetectDialog::Dialog() {
    return St().touch.Get();
}

void AndroidTouchDetectDialog::ResetStatics() {
    St().touch = {};
    St().uiAction = nullptr;
    St().webviewAction = nullptr;
}

plat::GameObject* AndroidTouchDetectDialog::GetCurrentSelect() {
    return plat::EventSystem::current().RaycastTop(plat::Input::mousePosition());
}

void AndroidTouchDetectDialog::OnTouched() {
    // The overlay reported a touch, but the engine sees neither a finger nor the mouse button, so
    // the touch is treated as outside the game. This test must precede the raycast, which would
    // otherwise judge a pointer position unrelated to the touch.
    if (plat::Input::touchCount() == 0 && !plat::Input::GetMouseButton(0)) {
        if (St().webviewAction) St().webviewAction();
        return;
    }
    plat::GameObject* hit = GetCurrentSelect();
    // The engine saw the touch but no object lies under it, so neither callback runs.
    if (hit == nullptr) return;
    const std::string& name = hit->name();
    // The marker may stand anywhere in the name and in any case: "Play_Click" matches "_click",
    // while "PlayClick" matches neither marker.
    if (StringCategory::ContainsIgnoreCase(name, kFirstMarker) || StringCategory::ContainsIgnoreCase(name, kSecondMarker))
        StartCoroutine(InvokeUiActionDelayed());
}

plat::Routine AndroidTouchDetectDialog::InvokeUiActionDelayed() {
    co_await plat::WaitForSecondsRealtime(kDelaySeconds);
    // Not cleared after use, unlike the progress dialog's callbacks, because one overlay reports
    // many touches.
    if (St().uiAction) St().uiAction();
}

void AndroidTouchDetectDialog::OnNativeMessage(const std::string& method, const std::string&) {
    if (method == kTouchMessage) OnTouched();
}

// Resuming passes the object and message names again, as Show does; pausing needs neither.
void AndroidTouchDetectDialog::OnApplicationPause(bool paused) {
    if (paused)
        CallStatic(N::kTouchDialog, "onPause");
    else
        CallStatic(N::kTouchDialog, "onResume", {gameObject()->name(), std::string(kTouchMessage)});
}

} // namespace Tarnwick
