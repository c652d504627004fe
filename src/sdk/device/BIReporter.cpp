/*
 * Takes analytics events from the call to the accepted row through two queues. SendUserEvent
 * merges the strategy id and either parks the event in waitingEvents or has SendEventRow build its
 * row, which is posted alone or appended to pendingUploads. FlushPendingBatch posts the front of
 * that list, and OnBatchReply matches the reply to the rows by seq, then removes or ages them.
 * Callbacks that re-arm their own waits drive flushing and saving; they hold weak pointers, so a
 * reporter that is gone gets no late call.
 */
#include "sdk/device/BIReporter.h"

#include "platform/engine/Application.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/StatNet.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/BIPendingFile.h"
#include "sdk/device/PhoneInfoWrapper.h"

#include <algorithm>

namespace Tarnwick {

namespace {

BIReporter::Settings& HeldSettings() {
    static BIReporter::Settings settings;
    return settings;
}

// Event names whose rows always go at once: the start and the session bounds, which matter most when the app
// is killed soon after.
bool AlwaysImmediate(const std::string& name) {
    return name == BIText::kInitEvent || name == BIText::kSessionStartEvent || name == BIText::kSessionEndEvent;
}

bool HasDeviceId() {
    return !PhoneInfoWrapper::gaid().value_or("").empty() || !PhoneInfoWrapper::batid().value_or("").empty();
}

Send_BI_Data Batch(std::string_view table, int version, std::string logs) {
    Send_BI_Data data;
    data.db = std::string(BIWire::kDatabase);
    data.tb = std::string(table);
    data.version = version;
    data.logs = std::move(logs);
    return data;
}

} // namespace

BIReporter::Settings& BIReporter::settings() {
    return HeldSettings();
}

std::string BIReporter::PendingPath() {
    const auto& s = HeldSettings();
    return s.pendingPath.empty() ? plat::Paths::PersistentDataPath() + "/tarnwick/bi_pending.dat" : s.pendingPath;
}

std::shared_ptr<BIReporter> BIReporter::Get() {
    auto reporter = Inst();
    if (!reporter->m_started) reporter->Start();
    return reporter;
}

void BIReporter::Reset() {
    Dispose();
    HeldSettings() = Settings{};
}

void BIReporter::Start() {
    m_started = true;
    flushIntervalSeconds = static_cast<int>(HeldSettings().flushIntervalSeconds);
    // Loading comes first: it clears the list, and a save made before it would replace the stored
    // rows with an empty list.
    LoadPendingFile();
    ScheduleSave();
    FlushPendingBatch();
    ScheduleFlush();
}

void BIReporter::ScheduleSave() {
    std::weak_ptr<BIReporter> weak = weak_from_this();
    Wait(HeldSettings().saveIntervalSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->SavePendingFile();
            self->ScheduleSave();
        }
    });
}

void BIReporter::ScheduleFlush() {
    std::weak_ptr<BIReporter> weak = weak_from_this();
    Wait(HeldSettings().flushIntervalSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->FlushPendingBatch();
            self->ScheduleFlush();
        }
    });
}

std::string BIReporter::MergeStrategyId(const std::string& info) const {
    const std::string key(BIText::kStrategyIdKey);
    Json j = Json::object();
    if (!info.empty()) {
        // The depth check comes before the parse, and the parse reports bad text as a discarded
        // value instead of throwing. Both cases, like valid JSON that is no object, fail is_object
        // below: [1] ends up as {"info": "[1]", "strategy_id": "0"} under the default id.
        Json parsed = WithinJsonDepth(info) ? Json::parse(info, nullptr, false) : Json(Json::value_t::discarded);
        if (parsed.is_object()) {
            j = std::move(parsed);
        } else {
            // Kept whole under one member, so the info stays one JSON object.
            j["info"] = info;
        }
    }
    j[key] = strategyId;
    // An info of its own is written back indented; the row text escapes its line breaks.
    return j.dump(info.empty() ? -1 : 2, ' ', false, Json::error_handler_t::replace);
}

void BIReporter::SendUserEvent(const std::string& eName, const std::string& eValue, int eId, int eStatus,
                               const std::string& eMsg, const std::string& eInfo, bool needSendImmediately) {
    // Merged now, so an event that waits keeps the strategy id of its own moment; its row times,
    // device values and request id are taken later, when the row is built.
    BISaveData event{eName, eId, eValue, eMsg, eStatus, MergeStrategyId(eInfo)};
    if (!plat::Reachability::IsReachable() || !HasDeviceId()) {
        // Offline the queue is capped; without a device id the same cap keeps memory bounded.
        const size_t cap = HeldSettings().maxWaitingEvents;
        bool dropped = false;
        // Trimmed before the push: with a cap of 2 and 3 events waiting, one goes and the new one
        // makes 3 again.
        while (waitingEvents.size() > cap) {
            waitingEvents.pop_front();
            dropped = true;
        }
        if (dropped && !m_waitingDropLogged) {
            m_waitingDropLogged = true;
            plat::Log::Warning("BIReporter: more than " + std::to_string(cap) +
                               " events wait; the oldest are dropped from now on");
        }
        waitingEvents.push_back(std::move(event));
        return;
    }
    // Older events go first, to keep the order, and under this call's flag: an immediate event
    // makes each waiting one a request of its own. The flush timer does not touch this queue, so
    // events wait here until a later call finds the network and a device id.
    while (!waitingEvents.empty()) {
        BISaveData waiting = std::move(waitingEvents.front());
        waitingEvents.pop_front();
        SendEventRow(waiting, needSendImmediately);
    }
    SendEventRow(event, needSendImmediately);
}

void BIReporter::Append(uploadData entry) {
    // Numbers a row loaded from the file too, as the stored form has no seq.
    entry.seq = m_nextSeq++;
    pendingUploads.push_back(std::move(entry));
    const size_t cap = std::max<size_t>(1, HeldSettings().maxPendingRows);
    if (pendingUploads.size() <= cap) return;
    const size_t dropped = pendingUploads.size() - cap;
    pendingUploads.erase(pendingUploads.begin(), pendingUploads.begin() + static_cast<std::ptrdiff_t>(dropped));
    if (!m_pendingDropLogged) {
        m_pendingDropLogged = true;
        plat::Log::Warning("BIReporter: more than " + std::to_string(cap) +
                           " rows wait for a batch; the oldest are dropped from now on");
    }
}

void BIReporter::Send(const Send_BI_Data& data, std::function<void(bool)> done) {
    StatNet* stat = StatNet::Instance();
    if (stat == nullptr) {
        done(false);
        return;
    }
    ++m_inFlight;
    std::weak_ptr<BIReporter> weak = weak_from_this();
    stat->SendEvent(data, [weak, done = std::move(done)](bool success) {
        auto self = weak.lock();
        if (!self) return;
        --self->m_inFlight;
        done(success);
    });
}

void BIReporter::SendEventRow(const BISaveData& event, bool immediately) {
    const std::string row = ODS_User_Event::Build(event).RowText();
    // Rows carry device ids: the debug line names the event only.
    plat::Log::Info("BIReporter: row built for " + event.name);
    if (immediately || AlwaysImmediate(event.name)) {
        std::weak_ptr<BIReporter> weak = weak_from_this();
        Send(Batch(BIWire::kEventTable, BIWire::kEventVersion, row), [weak, row](bool success) {
            auto self = weak.lock();
            if (!self) return;
            if (success) {
                ++self->m_acceptedRows;
                return;
            }
            // The first try counts as one failure. The same text is kept, request id included, and
            // saved at once instead of at the next timer.
            self->Append(uploadData{row, LocalTimeText(), 1, 0});
            self->SavePendingFile();
        });
        return;
    }
    Append(uploadData{row, LocalTimeText(), 0, 0});
}

void BIReporter::FlushPendingBatch() {
    if (!plat::Application::isPlaying() || pendingUploads.empty() || m_batchInFlight) return;
    if (StatNet::Instance() == nullptr) return; // no client yet: nothing is sent and nothing ages
    // A setting below 1 still sends one row. With 250 rows and the default of 100, three accepted
    // batches take 100, 100 and 50.
    const size_t count = std::min(pendingUploads.size(), static_cast<size_t>(std::max(1, HeldSettings().maxBatchRows)));
    std::string logs;
    std::set<uint64_t> sent;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) logs += BIWire::kRowSeparator;
        logs += pendingUploads[i].logs;
        // Rows stay in the list until the reply, while Append may add at the back or drop at the
        // front, so they are remembered by seq and not by index.
        sent.insert(pendingUploads[i].seq);
    }
    // Must precede Send: a reply that comes inside the call, as it does without a client, would
    // clear the flag first and leave it set for good.
    m_batchInFlight = true;
    std::weak_ptr<BIReporter> weak = weak_from_this();
    Send(Batch(BIWire::kEventTable, BIWire::kEventVersion, std::move(logs)), [weak, sent](bool success) {
        if (auto self = weak.lock()) self->OnBatchReply(sent, success);
    });
}

void BIReporter::OnBatchReply(const std::set<uint64_t>& sent, bool success) {
    m_batchInFlight = false;
    if (success) {
        const auto before = pendingUploads.size();
        std::erase_if(pendingUploads, [&](const uploadData& e) { return sent.count(e.seq) != 0; });
        m_acceptedRows += static_cast<int64_t>(before - pendingUploads.size());
        // Without this save, a restart before the next timer would load the accepted rows and send
        // them again.
        SavePendingFile();
        return;
    }
    plat::Log::Warning("BIReporter: a batch of " + std::to_string(sent.size()) + " rows failed; the rows age");
    const auto& s = HeldSettings();
    plat::DateTime now;
    const bool nowReads = Utils::ParseDateTime(LocalTimeText(), now);
    int unreadable = 0;
    std::erase_if(pendingUploads, [&](uploadData& e) {
        if (sent.count(e.seq) == 0) return false;
        plat::DateTime created;
        if (!Utils::ParseDateTime(e.createDate, created)) {
            ++unreadable;
            return true;
        }
        // Both dates are local times in the same format: 90000 seconds apart is about 1.04 days,
        // over the default limit of 1. When the present time does not parse, the age counts as 0
        // and only `times` can end the row.
        const double ageDays = nowReads ? (now.ToUnixSeconds() - created.ToUnixSeconds()) / 86400.0 : 0.0;
        // Tested before the increment: with maxTimes 4, a row that starts at 0 reaches 5 after
        // five failures and goes at the sixth.
        if (ageDays > s.maxEntryAgeDays || e.times > s.maxTimes) return true;
        ++e.times;
        return false;
    });
    if (unreadable > 0)
        plat::Log::Warning("BIReporter: " + std::to_string(unreadable) + " pending rows with an unreadable date dropped");
    SavePendingFile();
}

void BIReporter::SendBaseEvent(const std::string& userid) {
    // No retry is armed here, so the caller has to ask again once an id exists.
    if (!HasDeviceId()) return;
    // Built anew on each retry, with the times, device values and request id of that moment; this
    // row never enters pendingUploads.
    const std::string row = ODS_User_Info::Build().RowText();
    std::weak_ptr<BIReporter> weak = weak_from_this();
    Send(Batch(BIWire::kUserTable, BIWire::kUserVersion, row), [weak, userid](bool success) {
        auto self = weak.lock();
        if (!self) return;
        if (success) {
            ++self->m_acceptedRows;
            plat::Log::Info("BIReporter: the device and user row was accepted");
            return;
        }
        plat::Log::Warning("BIReporter: the device and user row failed; sent again later");
        std::weak_ptr<BIReporter> again = self;
        Wait(HeldSettings().userRowRetrySeconds, [again, userid] {
            if (auto reporter = again.lock()) reporter->SendBaseEvent(userid);
        });
    });
}

bool BIReporter::SavePendingFile() {
    // The whole list is written, rows of a batch under way included, so they survive an exit
    // before the reply.
    std::vector<uploadData> entries(pendingUploads.begin(), pendingUploads.end());
    return BIPendingFile::Save(PendingPath(), entries);
}

void BIReporter::LoadPendingFile() {
    pendingUploads.clear();
    for (auto& entry : BIPendingFile::Load(PendingPath())) Append(std::move(entry));
}

} // namespace Tarnwick
