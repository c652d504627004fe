/*
 * Turns port calls into short texts, the call's name followed by its argument, that a test
 * compares with the expected sequence. The journal fakes share ownership of one CallJournal, so it
 * stays readable after they are released, and it must not be null because they use it unchecked.
 * Where a call takes a completion action, the line is written first and the action then runs at
 * once, so whatever the action records comes later in the journal. RecordingAdActivity stands
 * apart: it has no journal, only a flag and a counter.
 */
#pragma once
// Recording fakes of the start-up's other ports (BI reporter, ad start, anti-fraud, ad-help dialog, push
// adapter). Each writes one line per call into a shared journal, so a test can check the order across them.

#include "platform/engine/GameObject.h"
#include "sdk/device/ports/AdActivityPort.h"
#include "sdk/device/ports/AdHelpDialogPort.h"
#include "sdk/device/ports/AdStartPort.h"
#include "sdk/device/ports/AntiCheatPort.h"
#include "sdk/device/ports/BIReporterPort.h"
#include "sdk/device/ports/PushAdapterPort.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarnwick {

using CallJournal = std::vector<std::string>;

class RecordingBIReporter final : public BIReporterPort {
public:
    explicit RecordingBIReporter(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}
    void SendBaseEvent(const std::string& userId) override { m_journal->push_back("SendBaseEvent " + userId); }

private:
    std::shared_ptr<CallJournal> m_journal;
};

// The "Ad::" prefix tells this Init from "AntiCheat::Init" and "AdHelpDialog::Init" in the same
// journal.
class RecordingAdStart final : public AdStartPort {
public:
    explicit RecordingAdStart(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}
    void Init() override { m_journal->push_back("Ad::Init"); }
    void StartThrottle(const std::optional<std::string>& throttleConfig) override {
        m_journal->push_back("Ad::StartThrottle " + throttleConfig.value_or("<none>"));
    }

private:
    std::shared_ptr<CallJournal> m_journal;
};

class RecordingAntiCheat final : public AntiCheatPort {
public:
    explicit RecordingAntiCheat(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}
    void Init() override { m_journal->push_back("AntiCheat::Init"); }
    // DataSync(3, f) writes "AntiCheat::DataSync 3" and runs f before returning; an empty action
    // is skipped.
    void DataSync(int level, std::function<void()> completedAction) override {
        m_journal->push_back("AntiCheat::DataSync " + std::to_string(level));
        if (completedAction) completedAction();
    }
    void CheckAntiResult(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) override {
        m_journal->push_back("AntiCheat::CheckAntiResult");
        // Answers with an empty list, which means success without verdicts; nullopt would mean
        // failure.
        if (completedAction) completedAction(std::vector<AntiResult>{});
    }

private:
    std::shared_ptr<CallJournal> m_journal;
};

class RecordingAdHelpDialog final : public AdHelpDialogPort {
public:
    explicit RecordingAdHelpDialog(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}
    void Init() override { m_journal->push_back("AdHelpDialog::Init"); }

private:
    std::shared_ptr<CallJournal> m_journal;
};

class RecordingPushAdapter final : public PushAdapterPort {
public:
    explicit RecordingPushAdapter(std::shared_ptr<CallJournal> journal) : m_journal(std::move(journal)) {}
    // Only the host's name at the time of the call is kept; no component is added to it.
    void AddTo(plat::GameObject& host) override { m_journal->push_back("Push::AddTo " + host.name()); }

private:
    std::shared_ptr<CallJournal> m_journal;
};

} // namespace Tarnwick

namespace Tarnwick {

// Answers the scripted flag once per resume and records each question.
class RecordingAdActivity final : public AdActivityPort {
public:
    // With backFromAd set to true, the first call answers true and the second false, and asked is
    // then 2.
    bool CheckBackFromAndroidActivity() override {
        ++asked;
        const bool back = backFromAd;
        backFromAd = false;
        return back;
    }
    // Set by the test before the resume it wants answered with true; each question resets it.
    bool backFromAd = false;
    int asked = 0;
};

} // namespace Tarnwick
