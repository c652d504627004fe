/*
 * Answers device questions on Android through static methods of a Java helper class and keeps the
 * advertising-id record in the preferences. Package, version, brand, model and language come from
 * constants without a Java call. GetUniqueId answers from the stored record, or asks Java and
 * parks its callback, which is then run by ReadUnique or by the timeout, whichever gets there
 * first. Single calls turn a bridge failure into a log line and a fallback value. sendMail and
 * ShowAppReview chain several calls, so there a failure becomes an exception, caught in the same
 * method.
 */
#include "sdk/device/AndroidPhoneInfo.h"

#include "framework/Singleton.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/vendor/AndroidSim.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/WindowPhoneInfo.h"

#include <fmt/format.h>

namespace Tarnwick {

// Shared by all instances and read when a request starts, so changing it does not affect a wait
// already running. 10.0 becomes 10000 milliseconds.
double AndroidPhoneInfo::uniqueIdTimeoutSeconds = 10.0;

namespace {

using plat::JavaBridge;
using plat::JavaValue;
namespace N = plat::AndroidNames;

// A missing and an unreadable record both give an empty one, the latter with a warning. The empty
// GAID then makes GetUniqueId ask Java again.
UniqueIDData LoadRecord() {
    const std::string text = plat::Prefs::Current().GetString(DeviceText::kUniqueIdKey);
    if (text.empty()) return {};
    if (auto record = ReadUniqueIDData(text)) return *record;
    plat::Log::Warning("AndroidPhoneInfo: the stored unique-id record does not read; starting a new one");
    return {};
}

// The static field's value, or throws the bridge's failure (caught by the callers' guards).
JavaValue Static(const std::string& cls, const std::string& field) {
    auto r = JavaBridge::Shared().GetStatic(cls, field);
    if (!r.ok) throw plat::JavaException(r.error);
    return r.value;
}

// Throws so that a chain of calls stops at its first failing step instead of passing a useless
// value to the next. Call it inside a try block, as sendMail and ShowAppReview do.
JavaValue CallOk(const JavaValue& object, const std::string& method, const plat::JavaArgs& args) {
    auto r = JavaBridge::Shared().Call(object, method, args);
    if (!r.ok) throw plat::JavaException(r.error);
    return r.value;
}

JavaValue StaticOk(const std::string& cls, const std::string& method, const plat::JavaArgs& args) {
    auto r = JavaBridge::Shared().CallStatic(cls, method, args);
    if (!r.ok) throw plat::JavaException(r.error);
    return r.value;
}

} // namespace

AndroidPhoneInfo::AndroidPhoneInfo() : m_nativeClass(N::kNativeHelper) {}

AndroidPhoneInfo::~AndroidPhoneInfo() {
    *m_alive = false;
}

// A failed call is logged. An answer that is not a text, such as null, gives nullopt without a log
// line.
OptText AndroidPhoneInfo::Text(const char* method) {
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, method);
    if (!r.ok) {
        plat::Log::Error(std::string("AndroidPhoneInfo: ") + method + " failed: " + r.error);
        return std::nullopt;
    }
    if (r.value.is_string()) return r.value.get<std::string>();
    return std::nullopt;
}

// False can mean that Java said no, that the call failed or that the answer was no boolean; the
// log tells just the failed call apart.
bool AndroidPhoneInfo::Flag(const char* method) {
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, method);
    if (!r.ok) {
        plat::Log::Error(std::string("AndroidPhoneInfo: ") + method + " failed: " + r.error);
        return false;
    }
    return r.value.is_boolean() && r.value.get<bool>();
}

OptText AndroidPhoneInfo::pkgName() {
    return std::string(DeviceText::kPackageName);
}

OptText AndroidPhoneInfo::VersionName() {
    return std::string(DeviceText::kVersionName);
}

// The engine's device model and device name, and its system language.
OptText AndroidPhoneInfo::brand() {
    return std::string(WindowPhoneInfo::kBrand);
}
OptText AndroidPhoneInfo::deviceModel() {
    return std::string(WindowPhoneInfo::kDeviceModel);
}
OptText AndroidPhoneInfo::language() {
    return std::string(WindowPhoneInfo::kLanguage);
}

// False also stands for a failed call, so it does not prove that the app is missing.
bool AndroidPhoneInfo::getAppInstall(const std::string& pkgName) {
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, "getAppInstall", {pkgName});
    if (!r.ok) {
        plat::Log::Error("AndroidPhoneInfo: getAppInstall failed: " + r.error);
        return false;
    }
    return r.value.is_boolean() && r.value.get<bool>();
}

void AndroidPhoneInfo::Toast(const std::string& content, float time) {
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, "Toast", {content, time});
    if (!r.ok) plat::Log::Error("AndroidPhoneInfo: Toast failed: " + r.error);
}

void AndroidPhoneInfo::ShowCenterToast(const std::string& content, float time) {
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, "ShowCenterToast", {content, time});
    if (!r.ok) plat::Log::Error("AndroidPhoneInfo: ShowCenterToast failed: " + r.error);
}

void AndroidPhoneInfo::GetUniqueId(std::function<void()> act) {
    const UniqueIDData record = LoadRecord();
    // With a stored GAID the callback runs before this method returns, and Java is not asked.
    if (!record.GAID.empty()) {
        m_gaid = record.GAID;
        m_batid = record.BID;
        if (act) act();
        return;
    }
    // Parked before the Java call, so an answer arriving during that call would already find it. A
    // new request replaces a callback still waiting, and the raised number makes the older wait
    // return without acting.
    m_pendingIdCallback = std::move(act);
    const uint64_t request = ++m_request;
    const auto r = JavaBridge::Shared().CallStatic(m_nativeClass, std::string(N::kRequestAdvertisingId));
    // A failed request does not end the method: the wait below still starts and runs the callback
    // when the time is up.
    if (!r.ok) plat::Log::Error("AndroidPhoneInfo: the advertising-id request failed: " + r.error);
    // The wait outlives this call and may outlive the object. It holds a weak pointer, so it can
    // find the object gone and return before touching any member.
    std::weak_ptr<bool> alive = m_alive;
    detail::WaitRealtime(static_cast<int>(uniqueIdTimeoutSeconds * 1000.0), [this, alive, request] {
        // An empty callback means that ReadUnique has already answered.
        if (!alive.lock() || request != m_request || !m_pendingIdCallback) return;
        plat::Log::Error("AndroidPhoneInfo: no advertising id within the wait; going on without one");
        // Moved out and cleared before the call, so a callback that calls GetUniqueId again can
        // park a new one without having it wiped afterwards.
        auto callback = std::move(m_pendingIdCallback);
        m_pendingIdCallback = nullptr;
        callback();
    });
}

void AndroidPhoneInfo::ReadUnique(const std::string& s) {
    UniqueIDData record = LoadRecord();
    record.GAID = s;
    m_gaid = s;
    // A BID is generated once and kept with later advertising ids. An empty `s` is stored too, and
    // GetUniqueId will then ask Java again.
    if (record.BID.empty()) {
        record.BID = Utils::getuuId();
        m_batid = record.BID;
    }
    auto& prefs = plat::Prefs::Current();
    // The record is stored before the callback runs. If storing fails, m_gaid is already set, and
    // a wait still running can run the callback at its end.
    if (!prefs.SetString(DeviceText::kUniqueIdKey, ToJsonText(record))) {
        plat::Log::Error("AndroidPhoneInfo: the unique-id record could not be stored");
        return; // the pending callback stays: the record was not kept
    }
    prefs.Save();
    auto callback = std::move(m_pendingIdCallback);
    m_pendingIdCallback = nullptr;
    if (callback) callback();
}

void AndroidPhoneInfo::sendMail(const std::string& mail, const std::string& subject, const std::string& content,
                                const std::optional<std::vector<std::string>>& ml) {
    try {
        // The arguments are the version, the advertising id and the content, in that order, and an
        // id not yet known becomes an empty text. The format is checked at run time; a mismatch
        // throws and is caught below.
        const std::string body = fmt::format(fmt::runtime(kMailFormat), VersionName().value_or(""),
                                             m_gaid.value_or(""), content);
        const std::string intentClass(N::kIntent);
        auto made = JavaBridge::Shared().NewObject(intentClass);
        if (!made.ok) throw plat::JavaException(made.error);
        const JavaValue intent = made.value;
        CallOk(intent, "setAction", {Static(intentClass, "ACTION_SEND")});
        // Android expects the recipients as an array of texts, so the single address is wrapped in
        // one.
        CallOk(intent, "putExtra", {Static(intentClass, "EXTRA_EMAIL"), JavaValue::array({mail})});
        CallOk(intent, "putExtra", {Static(intentClass, "EXTRA_SUBJECT"), subject});
        CallOk(intent, "putExtra", {Static(intentClass, "EXTRA_TEXT"), body});
        CallOk(intent, "setType", {std::string(kMailType)});
        if (ml && !ml->empty()) CallOk(intent, "putExtra", {Static(intentClass, "EXTRA_STREAM"), JavaValue(*ml)});
        const JavaValue chooser = StaticOk(intentClass, "createChooser", {intent, std::string(kChooserTitle)});
        // Nothing appears on screen before this call, so a failure in an earlier step opens no
        // chooser at all.
        CallOk(Static(std::string(N::kPlayer), "currentActivity"), "startActivity", {chooser});
    } catch (const std::exception& e) {
        plat::Log::Error(std::string("AndroidPhoneInfo: sendMail failed: ") + e.what());
    }
}

// True means that Android accepted the call to open the link, not that a review was written. Any
// failing step gives false.
bool AndroidPhoneInfo::ShowAppReview() {
    try {
        const JavaValue activity = Static(std::string(N::kPlayer), "currentActivity");
        const std::string link = std::string(kReviewPrefix) + pkgName().value_or("");
        const JavaValue uri = StaticOk(std::string(N::kUri), "parse", {link});
        auto made = JavaBridge::Shared().NewObject(std::string(N::kIntent),
                                                   {Static(std::string(N::kIntent), "ACTION_VIEW"), uri});
        if (!made.ok) throw plat::JavaException(made.error);
        CallOk(activity, "startActivity", {made.value});
        return true;
    } catch (const std::exception& e) {
        plat::Log::Error(std::string("AndroidPhoneInfo: ShowAppReview failed: ") + e.what());
        return false;
    }
}

} // namespace Tarnwick
