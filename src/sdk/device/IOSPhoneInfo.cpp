/*
 * Forwards the native side's messages to callbacks registered earlier. The advertising-id callback
 * belongs to the component, while the sharing and local-notification callbacks are process-wide,
 * so the static Share and InitLocalPush can set them without an instance.
 */
#include "sdk/device/IOSPhoneInfo.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/device/DeviceConstants.h"

namespace Tarnwick {

namespace {

IOSPhoneInfo::ShareComplete& ShareCallback() {
    static IOSPhoneInfo::ShareComplete callback;
    return callback;
}

IOSPhoneInfo::LocalNotification& NotificationCallback() {
    static IOSPhoneInfo::LocalNotification callback;
    return callback;
}

} // namespace

OptText IOSPhoneInfo::batid() {
    return plat::Prefs::Current().GetString(DeviceText::kIosBidKey);
}

OptText IOSPhoneInfo::pkgName() {
    return std::string(DeviceText::kPackageName);
}

void IOSPhoneInfo::OnGetIDFA(const std::string& idfa) {
    // Stored before the callback runs, so code waiting on GetUniqueId can already read the new id
    // through idfa().
    _idfa = idfa;
    if (OnGetIdfaComplete) OnGetIdfaComplete();
}

void IOSPhoneInfo::OnShareComplete(const std::string& type) {
    plat::Log::Info("分享完成：" + type);
    if (auto& callback = ShareCallback()) callback(true, type);
}

void IOSPhoneInfo::OnShareCancel(const std::string& type) {
    plat::Log::Info("分享取消：" + type);
    if (auto& callback = ShareCallback()) callback(false, type);
}

void IOSPhoneInfo::OnLocalNotification(const std::string& identifier) {
    if (auto& callback = NotificationCallback()) callback(identifier);
}

void IOSPhoneInfo::Share(const std::string&, const std::string&, const std::string&, ShareComplete completeDelegate) {
    // Replaces the callback of an earlier share, which then hears nothing more. Results do not
    // clear it, so one callback can be called repeatedly.
    ShareCallback() = std::move(completeDelegate);
}

void IOSPhoneInfo::InitLocalPush(LocalNotification callback) {
    NotificationCallback() = std::move(callback);
}

void IOSPhoneInfo::ResetStatics() {
    ShareCallback() = nullptr;
    NotificationCallback() = nullptr;
}

} // namespace Tarnwick
