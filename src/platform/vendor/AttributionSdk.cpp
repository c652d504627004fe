/*
 * Turns requests into answers chosen by the settings, each answer carried by its own worker
 * thread. The choice between success and failure is made at request time; the worker then sleeps
 * for the delay and queues a closure, and the main thread finds the receiver by name and calls it.
 * Conversion data needs initSDK first, and an invite link needs a one-link id set beforehand.
 * Waiting for the workers joins their threads but does not run the closures they queued.
 */
#include "platform/vendor/AttributionSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cmath>

namespace plat {

namespace {

std::unique_ptr<AttributionSdk>& Held() {
    static std::unique_ptr<AttributionSdk> sdk;
    return sdk;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: a space gives "%20"
// and the bytes C3 A9 give "%C3%A9". The bytes are read as unsigned because isalnum must not get a
// negative value and c >> 4 must stay within 0 to 15 to index kHex.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::optional<AttributionSimSettings> AttributionSimSettings::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AttributionSimSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is refused below.
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    AttributionSimSettings s;
    if (auto it = j.find("outcome"); it != j.end()) {
        if (!it->is_string()) return fail("outcome: not a text");
        const auto& v = it->get_ref<const std::string&>();
        if (v == "conversion")
            s.outcome = Outcome::Conversion;
        else if (v == "failure")
            s.outcome = Outcome::Failure;
        else if (v == "silent")
            s.outcome = Outcome::Silent;
        else
            return fail("outcome: unknown value");
    }
    if (auto it = j.find("conversion"); it != j.end()) {
        // An object is written back to compact text; a text is taken as it stands, without being
        // parsed, so a test can send the receiver a malformed record.
        if (it->is_object())
            s.conversionJson = it->dump();
        else if (it->is_string())
            s.conversionJson = it->get<std::string>();
        else
            return fail("conversion: neither an object nor a text");
    }
    if (auto it = j.find("error"); it != j.end()) {
        if (!it->is_string()) return fail("error: not a text");
        s.errorText = it->get<std::string>();
    }
    if (auto it = j.find("delayMs"); it != j.end()) {
        // The range is checked on the 64-bit value, before the narrowing to int below: 600000
        // passes, while 600001 and -1 are refused.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 600000)
            return fail("delayMs: not a whole number of milliseconds up to 600000");
        s.delayMs = it->get<int>();
    }
    if (auto it = j.find("inviteLinksFail"); it != j.end()) {
        if (!it->is_boolean()) return fail("inviteLinksFail: not a flag");
        s.inviteLinksFail = it->get<bool>();
    }
    if (auto it = j.find("inviteLinkBase"); it != j.end()) {
        if (!it->is_string()) return fail("inviteLinkBase: not a text");
        s.inviteLinkBase = it->get<std::string>();
    }
    return s;
}

AttributionSdk& AttributionSdk::Shared() {
    auto& held = Held();
    if (!held) held = std::make_unique<AttributionSdk>();
    return *held;
}

void AttributionSdk::ResetShared() {
    auto& held = Held();
    if (held) held->WaitForWorkers();
    held.reset();
}

AttributionSdk::~AttributionSdk() {
    WaitForWorkers();
}

void AttributionSdk::Configure(AttributionSimSettings settings) {
    m_settings = std::move(settings);
}

void AttributionSdk::initSDK(const std::string& devKey, const std::string& appId) {
    m_devKey = devKey;
    m_appId = appId;
    // The id is made once. A second initSDK replaces the key and the app id but keeps the id
    // already handed out.
    if (m_installId.empty()) {
        // The real id is the install time in milliseconds, a hyphen and a random number.
        auto& random = Random::Shared().Stream("attribution");
        const auto ms = static_cast<long long>(std::floor(Clock::Source().WallSeconds() * 1000.0));
        // The number is built from two draws, nine digits and then seven, neither starting with a
        // zero. At 1700000000.5 seconds the id is "1700000000500-" followed by 16 digits.
        m_installId = std::to_string(ms) + "-" + std::to_string(random.Range(100000000, 999999999)) +
                      std::to_string(random.Range(1000000, 9999999));
    }
}

void AttributionSdk::startSDK() {
    if (m_devKey.empty()) {
        Log::Error("AttributionSdk: start before init; nothing starts");
        return;
    }
    m_started = true;
}

void AttributionSdk::getConversionData(const std::string& receiverObject) {
    // An empty key is what marks the SDK as not initialised, so initSDK with an empty key still
    // counts as not done. startSDK is not required here.
    if (m_devKey.empty()) {
        Log::Error("AttributionSdk: conversion data asked before init");
        return;
    }
    // Counted before the outcome is looked at, so silent requests show up in the count too.
    ++m_conversionRequests;
    switch (m_settings.outcome) {
    case AttributionSimSettings::Outcome::Silent:
        return;
    case AttributionSimSettings::Outcome::Failure:
        Answer(receiverObject, m_settings.delayMs, false, m_settings.errorText, false);
        return;
    case AttributionSimSettings::Outcome::Conversion:
        Answer(receiverObject, m_settings.delayMs, true, m_settings.conversionJson, false);
        return;
    }
}

void AttributionSdk::sendEvent(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    m_events.emplace_back(name, values);
}

void AttributionSdk::generateInviteLink(const std::vector<std::pair<std::string, std::string>>& parameters,
                                        const std::string& receiverObject) {
    ++m_inviteLinkRequests;
    if (m_settings.inviteLinksFail || m_oneLinkId.empty()) {
        Answer(receiverObject, m_settings.delayMs, false, "invite link could not be made", true);
        return;
    }
    // With the id "ab" and the parameters c = "x y" and d = "1", the base is followed by
    // "ab?c=x%20y&d=1". Without parameters no '?' is added. The order of the parameters is kept.
    std::string link = m_settings.inviteLinkBase + PercentEncode(m_oneLinkId);
    char separator = '?';
    for (const auto& [key, value] : parameters) {
        link += separator;
        link += PercentEncode(key) + "=" + PercentEncode(value);
        separator = '&';
    }
    Answer(receiverObject, m_settings.delayMs, true, link, true);
}

void AttributionSdk::Answer(std::string receiverObject, int delayMs, bool success, std::string text, bool inviteLink) {
    // Held until the answer has run on the main thread, so a headless engine never skips frames past it.
    auto hold = std::make_shared<ExternalWork>();
    // Captures copies and not the SDK itself, so an answer already queued can still run after
    // ResetShared. The receiver is looked up only when the closure runs, because its object may go
    // away during the delay.
    auto deliver = [receiverObject, success, text, inviteLink, hold] {
        // Released before the lookup, so the path that drops the answer gives up the hold as well.
        hold->Release();
        GameObject* object = GameObject::Find(receiverObject);
        auto* receiver = object ? object->GetComponent<AttributionReceiver>() : nullptr;
        if (receiver == nullptr) {
            Log::Warning("AttributionSdk: no receiver named " + receiverObject + "; answer dropped");
            return;
        }
        if (inviteLink) {
            if (success)
                receiver->onInviteLinkGenerated(text);
            else
                receiver->onInviteLinkGeneratedFailure(text);
        } else {
            if (success)
                receiver->onConversionDataSuccess(text);
            else
                receiver->onConversionDataFail(text);
        }
    };
    std::lock_guard<std::mutex> guard(m_workersLock);
    // The thread is stored, not detached: a finished worker stays in the list until WaitForWorkers
    // joins it, and destroying a std::thread that is still joinable would end the program.
    m_workers.emplace_back([delayMs, deliver = std::move(deliver)]() mutable {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        MainThreadQueue::Enqueue(std::move(deliver));
    });
}

void AttributionSdk::WaitForWorkers() {
    // The list is swapped out under the lock and joined outside it, so the lock is not held while
    // workers sleep through their delay. A second call finds an empty list and returns at once.
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        workers.swap(m_workers);
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

} // namespace plat
