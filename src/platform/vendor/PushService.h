#pragma once
// A simulated push-message and app-analytics service (tokens, topic subscriptions, the notification permission,
// incoming messages, user properties and events). It answers as the real one does: the dependency check and the
// task completions come through a callback that the caller hands to the main thread, and the token and message
// notifications arrive on a worker thread of their own (the caller's listeners must hand them to the main thread,
// plat::MainThreadQueue). Messages come from its settings (delivered after start-up), from tests (Deliver) or
// from local reminders (ScheduleLocal), which are kept in a file and survive a restart.
//
// Sections: 1. Messages  2. Settings  3. The service

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace plat {

// ---- 1. Messages --------------------------------------------------------------------------------------------

struct PushMessage {
    struct Notification {
        std::string title;
        std::string body;
    };
    std::optional<Notification> notification;
    std::string from;    // the sender
    std::string link;    // a link the message carries, or ""
    std::vector<std::pair<std::string, std::string>> data; // in the message's order
    bool notificationOpened = false; // the message opened the app
    std::string messageId;
};

inline constexpr size_t kMaxPushMessageBytes = 64u << 10;
inline constexpr size_t kMaxPushDataEntries = 256;

// One message from its JSON text: {"notification": {"title", "body"}, "from", "link", "data": {text: text, ...},
// "opened": bool, "messageId"}; every member optional. nullopt (and `error`) for text that is no object, larger
// than kMaxPushMessageBytes, with a member of the wrong kind or with more than kMaxPushDataEntries data entries.
std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* error = nullptr);
std::string PushMessageToJson(const PushMessage& message);

// A local reminder as the reminder file keeps it: [{"id": text, "due": seconds since 1970, "message": {...}}].
struct PushReminder {
    std::string id;
    double due = 0.0;
    PushMessage message;
};

inline constexpr size_t kMaxReminderFileBytes = 4u << 20;

// The reminders of a reminder file's text, read field by field: an entry without a text `id`, a finite `due` or
// a readable `message` is dropped with a log line, the others are kept; a text that is no list gives none (logged).
std::vector<PushReminder> ParsePushReminders(std::string_view text);
std::string PushRemindersToJson(const std::vector<PushReminder>& reminders);

// Milliseconds to wait for a reminder `delaySeconds` ahead: 0 for the past and for no number, whole days ahead
// kept whole (a 64-bit count; ten years at most).
int64_t ReminderDelayMs(double delaySeconds);

// ---- 2. Settings --------------------------------------------------------------------------------------------

struct PushSimSettings {
    std::string dependencyStatus = "Available"; // anything else: messaging stays off
    std::string token;                          // "" : one is made
    int tokenDelayMs = 20;                      // after messaging is set up
    bool topicFails = false;
    bool permissionFails = false;
    std::vector<PushMessage> messages; // delivered in order after the token
    int messageDelayMs = 20;

    // "dependencyStatus", "token", "tokenDelayMs", "topicFails", "permissionFails", "messages" (list of message
    // objects), "messageDelayMs". Unknown members are ignored; a bad member refuses the whole text.
    static std::optional<PushSimSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// ---- 3. The service -----------------------------------------------------------------------------------------

class PushService {
public:
    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const PushMessage& message)>;
    // (completed, failed, failure text); neither completed nor failed means cancelled.
    using TaskDone = std::function<void(bool completed, bool failed, const std::string& failure)>;

    static PushService& Shared();
    // Waits for the workers and forgets everything (tests); the reminder file stays.
    static void ResetShared();

    void Configure(PushSimSettings settings);
    const PushSimSettings& settings() const { return m_settings; }

    // Answers the dependency status through `done` (any thread; hand it to the main thread).
    void CheckAndFixDependencies(std::function<void(const std::string& status)> done);
    // Sets the listeners and starts the token and the scripted messages (on worker threads).
    void InitMessaging(TokenListener onToken, MessageListener onMessage);
    void RemoveListeners();
    void SubscribeTopic(const std::string& topic, TaskDone done);
    void RequestPermission(TaskDone done);
    void SetTokenRegistrationOnInit(bool on) { m_tokenOnInit = on; }
    bool tokenRegistrationOnInit() const { return m_tokenOnInit; }

    // A message as if it arrived from the service, on a worker thread after `delayMs`.
    void Deliver(PushMessage message, int64_t delayMs = 0);
    // A local reminder delivered `delaySeconds` of real time from now, kept in `ReminderPath()` until it fires;
    // InitMessaging re-arms the stored ones. A reminder under an id already held replaces it.
    void ScheduleLocal(const std::string& id, double delaySeconds, const PushMessage& message);
    std::string ReminderPath() const;
    void SetReminderPath(std::string path) { m_reminderPath = std::move(path); }
    size_t StoredReminders() const;

    // App analytics.
    void SetUserProperty(const std::string& name, const std::string& value);
    void LogEvent(const std::string& name);
    std::vector<std::pair<std::string, std::string>> userProperties() const;
    std::vector<std::string> events() const;
    std::vector<std::string> topics() const;
    int permissionRequests() const;

    void WaitForWorkers();
    ~PushService();

private:
    void Run(std::function<void()> fn, int64_t delayMs);
    void ArmReminders();

    PushSimSettings m_settings;
    bool m_tokenOnInit = true;
    std::string m_reminderPath;
    mutable std::mutex m_lock; // guards the listeners and the records below
    TokenListener m_onToken;
    MessageListener m_onMessage;
    std::vector<std::pair<std::string, std::string>> m_userProperties;
    std::vector<std::string> m_events, m_topics;
    int m_permissionRequests = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_workersLock;
    std::vector<std::thread> m_workers;
};

} // namespace plat
