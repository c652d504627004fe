#pragma once
// BIReporter: turns analytics events into BI rows and delivers them to the statistics service. Events wait while
// the device is offline or has no device id; some rows go at once, the others in batches of up to 100 every 30
// seconds; unsent rows are kept in the encrypted pending file (saved every 10 seconds and after each change of
// the list that a reply makes), so they survive a restart; the device and user row is retried every 30 seconds
// until it is accepted. Both queues are capped (oldest dropped, one log line with the count). Every row carries
// its own request id, so a batch sent again after a lost reply is stored once by the service.
//
// Process-wide (Get() makes and starts it); its timers run on the engine clock. Main thread only.

#include "framework/Singleton.h"
#include "sdk/device/BIRows.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Tarnwick {

struct Send_BI_Data;

class BIReporter final : public Singleton<BIReporter>, public std::enable_shared_from_this<BIReporter> {
public:
    struct Settings {
        // The oldest waiting event is dropped while more than this many wait (offline, or without a device
        // id), so at most one more than this waits.
        size_t maxWaitingEvents = 10000;
        size_t maxPendingRows = 10001; // rows waiting for a batch; the oldest go beyond this
        float flushIntervalSeconds = 30.0f;
        float saveIntervalSeconds = 10.0f;
        float userRowRetrySeconds = 30.0f;
        int maxBatchRows = 100;
        double maxEntryAgeDays = 1.0;
        int maxTimes = 4; // an entry whose times is above this is dropped at a failed batch
        std::string pendingPath; // empty: under the persistent data directory
    };
    static Settings& settings();
    static std::string PendingPath();

    // The process-wide reporter, made, loaded and started on first use.
    static std::shared_ptr<BIReporter> Get();
    // Forgets the reporter and its settings (tests; the pending file stays).
    static void Reset();

    // The main entry: the strategy id merged into `eInfo`, then queued, held or sent.
    void SendUserEvent(const std::string& eName, const std::string& eValue, int eId, int eStatus,
                       const std::string& eMsg, const std::string& eInfo, bool needSendImmediately);
    void SendUserEventImmediately(const std::string& eName, const std::string& eValue, int eId, int eStatus,
                                  const std::string& eMsg, const std::string& eInfo) {
        SendUserEvent(eName, eValue, eId, eStatus, eMsg, eInfo, true);
    }
    // The device and user row (nothing while both device ids are empty); retried until accepted.
    void SendBaseEvent(const std::string& userid);
    void SendEventRow(const BISaveData& event, bool immediately);
    void FlushPendingBatch();
    bool SavePendingFile();
    void LoadPendingFile();

    // The info text with the strategy id merged in, compact.
    std::string MergeStrategyId(const std::string& info) const;

    std::string strategyId{BIText::kDefaultStrategyId};
    std::deque<uploadData> pendingUploads;
    int flushIntervalSeconds = 30;
    std::deque<BISaveData> waitingEvents;

    // Requests under way (the login command waits for them before it exits).
    int InFlight() const { return m_inFlight; }
    // The rows sent so far and accepted (diagnostics).
    int64_t acceptedRows() const { return m_acceptedRows; }

    BIReporter() = default;

private:
    void Start();
    void Append(uploadData entry);
    void Send(const Send_BI_Data& data, std::function<void(bool)> done);
    void ScheduleSave();
    void ScheduleFlush();
    void OnBatchReply(const std::set<uint64_t>& sent, bool success);

    bool m_started = false;
    bool m_batchInFlight = false;
    int m_inFlight = 0;
    int64_t m_acceptedRows = 0;
    uint64_t m_nextSeq = 1;
    bool m_waitingDropLogged = false; // each cap's drop is logged once
    bool m_pendingDropLogged = false;
};

} // namespace Tarnwick
