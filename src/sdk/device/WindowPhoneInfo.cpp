/*
 * Gives the login a device id that survives restarts, kept as one JSON record in the preferences.
 * GetUniqueId looks for a stored GAID and, when there is one, runs the callback at once. Otherwise
 * it parks the callback in m_pendingIdCallback, makes a new id text and passes it to ReadUnique,
 * which fills the record, stores it and runs the parked callback. All of this happens inside the
 * one call, so the callback has normally run before GetUniqueId returns.
 */
#include "sdk/device/WindowPhoneInfo.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"

#include <exception>

namespace Tarnwick {

namespace {

// The stored record, or an empty one when the key is empty or unreadable (logged).
UniqueIDData LoadRecord() {
    const std::string text = plat::Prefs::Current().GetString(DeviceText::kUniqueIdKey);
    if (text.empty()) return {};
    if (auto record = ReadUniqueIDData(text)) return *record;
    plat::Log::Warning("WindowPhoneInfo: the stored unique-id record does not read; starting a new one");
    return {};
}

// Splits at every ':'.
std::vector<std::string> SplitColons(const std::string& s) {
    // Starting with one empty part keeps back() valid: "a:b" gives {"a", "b"}, "a:" gives {"a",
    // ""} and an empty text gives {""}.
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

OptText WindowPhoneInfo::pkgName() {
    return std::string(DeviceText::kPackageName);
}

OptText WindowPhoneInfo::VersionName() {
    return std::string(DeviceText::kVersionName);
}

bool WindowPhoneInfo::ShowAppReview() {
    plat::Log::Error("WindowPhoneInfo: ShowAppReview is not implemented on the desktop");
    return false;
}

void WindowPhoneInfo::GetUniqueId(std::function<void()> act) {
    try {
        const UniqueIDData record = LoadRecord();
        if (!record.GAID.empty()) {
            m_gaid = record.GAID;
            m_batid = record.BID;
            auto run = std::move(act);
            // A moved-from std::function has an unspecified state. Clearing it means that a
            // callback which throws is not run a second time by the catch below.
            act = nullptr;
            if (run) run();
            return;
        }
        m_pendingIdCallback = std::move(act);
        ReadUnique(std::string(DeviceText::kDesktopIdPrefix) + Utils::getRandomString(16));
    } catch (const std::exception& e) {
        // The login waits for exactly one callback: it goes on without the ids rather than waiting for ever.
        plat::Log::Error(std::string("WindowPhoneInfo: GetUniqueId failed: ") + e.what() + "; going on without ids");
        // The callback is in the member if the failure came after it was parked, and still in act
        // if LoadRecord threw.
        auto callback = m_pendingIdCallback ? std::move(m_pendingIdCallback) : std::move(act);
        m_pendingIdCallback = nullptr;
        if (callback) callback();
    }
}

void WindowPhoneInfo::ReadUnique(const std::string& s) {
    try {
        UniqueIDData record = LoadRecord();
        const auto parts = SplitColons(s);
        // Other shapes leave the GAID as it was: "x" has one part and "x:y:z" has three.
        if (s.find(DeviceText::kDesktopMarker) != std::string::npos && parts.size() == 2) {
            record.GAID = parts[1];
            m_gaid = parts[1];
        }
        if (record.BID.empty()) {
            record.BID = Utils::getuuId();
            m_batid = record.BID;
        }
        auto& prefs = plat::Prefs::Current();
        // A failed write is only logged; the login still goes on with the ids held in memory.
        if (!prefs.SetString(DeviceText::kUniqueIdKey, ToJsonText(record)))
            plat::Log::Error("WindowPhoneInfo: the unique-id record could not be stored");
        prefs.Save();
        auto callback = std::move(m_pendingIdCallback);
        // Emptied before the call, so a callback that throws is not repeated below, and one that
        // asks for the id again can park a new callback.
        m_pendingIdCallback = nullptr;
        if (callback) callback();
    } catch (const std::exception& e) {
        plat::Log::Error(std::string("WindowPhoneInfo: ReadUnique failed: ") + e.what() + "; going on without ids");
        auto callback = std::move(m_pendingIdCallback);
        m_pendingIdCallback = nullptr;
        if (callback) callback();
    }
}

} // namespace Tarnwick
