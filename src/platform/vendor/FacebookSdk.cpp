/*
 * Plays a login against configured settings and delivers the answer later, on the main thread.
 * LogInWithReadPermissions fixes the result at once, a worker thread waits out the delay, and the
 * queued action stores the token in the preferences before calling back. CurrentAccessToken reads
 * those preferences afresh each time, so the login state lives there and not in the object.
 * Workers are joined only in the destructor.
 */
#include "platform/vendor/FacebookSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace plat {

namespace {
std::unique_ptr<FacebookSdk>& Slot() {
    static std::unique_ptr<FacebookSdk> sdk;
    return sdk;
}
} // namespace

std::optional<FacebookSimSettings> FacebookSimSettings::FromJson(std::string_view text, std::string* error) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) -> std::optional<FacebookSimSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions turned off, unparsable text comes back as a discarded value, which is
    // refused here like an array or a number.
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    FacebookSimSettings s;
    if (auto it = j.find("outcome"); it != j.end()) {
        const std::string o = it->is_string() ? it->get<std::string>() : "";
        if (o == "success") s.outcome = Outcome::Success;
        else if (o == "cancel") s.outcome = Outcome::Cancel;
        else if (o == "failure") s.outcome = Outcome::Failure;
        else return fail("\"outcome\" is not success, cancel or failure");
    }
    if (auto it = j.find("userId"); it != j.end()) {
        if (!it->is_string()) return fail("\"userId\" is not a text");
        s.userId = it->get<std::string>();
    }
    if (auto it = j.find("error"); it != j.end()) {
        if (!it->is_string()) return fail("\"error\" is not a text");
        s.errorText = it->get<std::string>();
    }
    if (auto it = j.find("delayMs"); it != j.end()) {
        // The limits are inclusive: 0 and 60000 pass, while 60001, -1 and 1.5 are refused. The cap
        // also keeps the value within int.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 60000)
            return fail("\"delayMs\" is not a whole number of milliseconds up to 60000");
        s.delayMs = it->get<int>();
    }
    if (auto it = j.find("initFails"); it != j.end()) {
        if (!it->is_boolean()) return fail("\"initFails\" is not true or false");
        s.initFails = it->get<bool>();
    }
    return s;
}

FacebookSdk& FacebookSdk::Shared() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FacebookSdk>();
    return *slot;
}

void FacebookSdk::ResetShared() {
    Slot().reset();
}

FacebookSdk::~FacebookSdk() {
    // Workers never take m_workersLock, so joining under it cannot deadlock. An answer still
    // queued afterwards holds copies of all it needs and does not touch this object.
    std::lock_guard<std::mutex> lock(m_workersLock);
    for (auto& t : m_workers)
        if (t.joinable()) t.join();
}

void FacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    // Set before the callback, which runs even when initFails is on; IsInitialized is what tells
    // the two cases apart.
    m_initialized = !m_settings.initFails;
    m_onHideUnity = std::move(onHideUnity);
    if (onInitComplete) onInitComplete();
}

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const FacebookLoginResult&)> done) {
    ++m_loginRequests;
    FacebookLoginResult result;
    switch (m_settings.outcome) {
    case FacebookSimSettings::Outcome::Success:
        result.accessToken = FacebookAccessToken{m_settings.userId, "sim-token-" + m_settings.userId, permissions};
        break;
    case FacebookSimSettings::Outcome::Cancel:
        result.cancelled = true;
        break;
    case FacebookSimSettings::Outcome::Failure:
        result.error = m_settings.errorText;
        break;
    }
    // Copied so that the worker does not read m_settings, which Configure may replace meanwhile.
    const int delayMs = m_settings.delayMs;
    // The answer comes from another thread, as the real SDK's does; the hold keeps a headless engine from
    // fast-forwarding past it.
    auto hold = std::make_shared<ExternalWork>();
    auto deliver = [result, done = std::move(done), hold]() mutable {
        // Storing comes before done, so that the callback can already read the new token. A
        // cancelled or failed login leaves an earlier token in place.
        if (result.accessToken) {
            nlohmann::json j{{"userId", result.accessToken->userId}, {"token", result.accessToken->tokenString}};
            Prefs::Current().SetString(kTokenKey, j.dump());
        }
        hold->Release();
        if (done) done(result);
    };
    std::lock_guard<std::mutex> lock(m_workersLock);
    m_workers.emplace_back([delayMs, deliver = std::move(deliver)]() mutable {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        MainThreadQueue::Enqueue(std::move(deliver));
    });
}

std::optional<FacebookAccessToken> FacebookSdk::CurrentAccessToken() const {
    const std::string text = Prefs::Current().GetString(kTokenKey);
    if (text.empty()) return std::nullopt;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    // A failed parse is not an object either, so it ends here too. contains must precede each [],
    // which on a const value requires the key to exist.
    if (!j.is_object() || !j.contains("userId") || !j["userId"].is_string() || !j.contains("token") ||
        !j["token"].is_string()) {
        Log::Warning("FacebookSdk: the stored access token is unreadable; counted as logged out");
        return std::nullopt;
    }
    // Permissions are not stored, so this fixed pair is returned whatever the login asked for.
    return FacebookAccessToken{j["userId"].get<std::string>(), j["token"].get<std::string>(),
                               {"public_profile", "email"}};
}

void FacebookSdk::LogOut() {
    Prefs::Current().DeleteKey(kTokenKey);
}

} // namespace plat
