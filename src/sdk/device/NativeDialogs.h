#pragma once
// The two native Android views the SDK offers: a progress dialog with up to two buttons, and a touch overlay that
// reports touches, for which the game tells whether the touch hit one of its marked controls or nothing of the
// game. Each is a component on a scene object of its own, made on the first Show; the Android side answers with
// engine messages to that object by name. Java failures are caught and logged. Main thread only.

#include "platform/engine/Routine.h"
#include "platform/vendor/JavaBridge.h"

#include <functional>
#include <string>
#include <string_view>

namespace plat {
class GameObject;
}

namespace Tarnwick {

class AndroidProgressDialog final : public plat::NativeMessageReceiver {
public:
    static constexpr std::string_view kObjectName = "AndroidProgressDialog";
    static constexpr std::string_view kNeutralMessage = "OnNeutralClicked";
    static constexpr std::string_view kPositiveMessage = "OnPositiveClicked";

    static void Show(const std::string& title, const std::string& message, const std::string& progressMessage,
                     const std::string& neutralButtonText, std::function<void()> neutralClicked,
                     const std::string& positiveButtonText, std::function<void()> positiveClicked,
                     int currentProgress, bool outsideTouchThrough);
    static void Remove();
    static AndroidProgressDialog* Dialog();
    static void ResetStatics();

    void OnNeutralClicked();
    void OnPositiveClicked();
    void OnNativeMessage(const std::string& method, const std::string& text) override;

private:
    plat::Routine InvokeNeutralDelayed();
};

class AndroidTouchDetectDialog final : public plat::NativeMessageReceiver {
public:
    static constexpr std::string_view kObjectName = "AndroidTouchDetectDialog";
    static constexpr std::string_view kTouchMessage = "OnTouched";
    static constexpr std::string_view kFirstMarker = "_touch";
    static constexpr std::string_view kSecondMarker = "_click";

    static void Show(std::function<void()> uiAction, std::function<void()> webviewAction);
    static void Remove();
    static AndroidTouchDetectDialog* Dialog();
    static void ResetStatics();
    // The game's UI object under the pointer, or nullptr.
    static plat::GameObject* GetCurrentSelect();

    void OnTouched();
    void OnNativeMessage(const std::string& method, const std::string& text) override;
    void OnApplicationPause(bool paused) override;

private:
    plat::Routine InvokeUiActionDelayed();
};

} // namespace Tarnwick
