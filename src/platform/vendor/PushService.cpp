/*
 * Plays a push and analytics backend inside the process, giving each answer its own worker thread.
 * Requests copy what they need from the settings and pass a closure to Run, which waits out the
 * delay, calls it and releases an engine hold through the main thread. m_lock covers the listeners
 * and records, m_workersLock the thread list. Reminders live in a JSON file; InitMessaging sets
 * the listeners before it re-arms them, because ScheduleLocal starts a worker only while a message
 * listener exists. Teardown raises m_stopping, clears the listeners, then joins the workers.
 */
#include "platform/vendor/PushService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>

namespace plat {

namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<PushService>& Held() {
    static std::unique_ptr<PushService> service;
    return service;
}

// Shared by single messages, stored reminders and scripted settings messages. The first bad member
// ends the reading and the half-filled message is discarded; `error` is written only on failure.
std::optional<PushMessage> MessageFromJson(const Json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PushMessage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not a JSON object");
    PushMessage m;
    // Answers false only for a value of the wrong kind. An absent or null member counts as fine
    // and leaves the default in place.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!text("from", m.from)) return fail("from: not a text");
    if (!text("link", m.link)) return fail("link: not a text");
    if (!text("messageId", m.messageId)) return fail("messageId: not a text");
    if (auto it = j.find("opened"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) return fail("opened: not a flag");
        m.notificationOpened = it->get<bool>();
    }
    // Presence matters here: `"notification": {}` yields a notification with empty title and body,
    // while null or no member yields none.
    if (auto it = j.find("notification"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) return fail("notification: not an object");
        PushMessage::Notification n;
        for (const char* key : {"title", "body"}) {
            auto f = it->find(key);
            if (f == it->end() || f->is_null()) continue;
            if (!f->is_string()) return fail(std::string("notification.") + key + ": not a text");
            (std::string_view(key) == "title" ? n.title : n.body) = f->get<std::string>();
        }
        m.notification = std::move(n);
    }
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) return fail("data: not an object");
        // Checked before copying, so an oversized object is refused without building its entries.
        if (it->size() > kMaxPushDataEntries) return fail("data: too many entries");
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) return fail("data." + key + ": not a text");
            m.data.emplace_back(key, value.get<std::string>());
        }
    }
    return m;
}

// Leaves out members that hold their defaults, which MessageFromJson fills in again: a message
// with only the link "a" becomes {"link":"a"}. It starts from an explicit object because a default
// Json value is null, which the reader refuses for an empty message.
Json MessageToJson(const PushMessage& m) {
    Json j = Json::object();
    if (m.notification) j["notification"] = Json{{"title", m.notification->title}, {"body", m.notification->body}};
    if (!m.from.empty()) j["from"] = m.from;
    if (!m.link.empty()) j["link"] = m.link;
    if (!m.data.empty()) {
        Json data = Json::object();
        // `data` in the message is a list and may repeat a key; the JSON object keeps one entry
        // per key, with the last value.
        for (const auto& [k, v] : m.data) data[k] = v;
        j["data"] = std::move(data);
    }
    if (m.notificationOpened) j["opened"] = true;
    if (!m.messageId.empty()) j["messageId"] = m.messageId;
    return j;
}

// A file that cannot be read counts as an empty list, so the first reminder needs no file to exist
// beforehand.
std::vector<PushReminder> ReadReminders(const std::string& path) {
    auto text = ReadFile(path, kMaxReminderFileBytes);
    if (!text) return {};
    return ParsePushReminders(*text);
}

void WriteReminders(const std::string& path, const std::vector<PushReminder>& reminders) {
    if (!WriteFileAtomic(path, PushRemindersToJson(reminders)))
        Log::Error("PushService: the reminders could not be stored");
}

// Removes every entry with this exact id; an unknown id changes nothing.
void DropReminder(std::vector<PushReminder>& reminders, const std::string& id) {
    std::erase_if(reminders, [&](const PushReminder& r) { return r.id == id; });
}

} // namespace

std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string* error) {
    if (text.size() > kMaxPushMessageBytes) {
        if (error) *error = "message too large";
        return std::nullopt;
    }
    // The last argument turns parse exceptions off: broken text comes back as a discarded value,
    // tested below.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    return MessageFromJson(j, error);
}

std::string PushMessageToJson(const PushMessage& message) {
    // Writes one line without indentation. The replace handler puts a substitute character where a
    // text is not valid UTF-8; the library's default would throw.
    return MessageToJson(message).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<PushReminder> ParsePushReminders(std::string_view text) {
    std::vector<PushReminder> out;
    if (text.size() > kMaxReminderFileBytes) {
        Log::Error("PushService: the reminder file is larger than " + std::to_string(kMaxReminderFileBytes) +
                   " bytes; its reminders are dropped");
        return out;
    }
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    // Text that does not parse gives a discarded value, which is no array either, so this one test
    // covers both cases.
    if (!j.is_array()) {
        Log::Error("PushService: the reminder file is no list of reminders; its reminders are dropped");
        return out;
    }
    // Each entry stands alone: a bad one is logged with its position in the file and skipped, and
    // the loop goes on.
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& r = j[i];
        auto drop = [&](const std::string& why) {
            Log::Warning("PushService: stored reminder " + std::to_string(i) + " is dropped: " + why);
        };
        if (!r.is_object()) {
            drop("not an object");
            continue;
        }
        const auto id = r.find("id");
        const auto due = r.find("due");
        const auto message = r.find("message");
        if (id == r.end() || !id->is_string()) {
            drop("id: missing or not a text");
            continue;
        }
        if (due == r.end() || !due->is_number() || !std::isfinite(due->get<double>())) {
            drop("due: missing or not a number");
            continue;
        }
        if (message == r.end()) {
            drop("message: missing");
            continue;
        }
        std::string why;
        auto m = MessageFromJson(*message, &why);
        if (!m) {
            drop("message: " + why);
            continue;
        }
        out.push_back(PushReminder{id->get<std::string>(), due->get<double>(), std::move(*m)});
    }
    return out;
}

std::string PushRemindersToJson(const std::vector<PushReminder>& reminders) {
    // An explicit array, so that no reminders are written as [] and not as null, which
    // ParsePushReminders would reject.
    Json all = Json::array();
    for (const auto& r : reminders)
        all.push_back(Json{{"id", r.id}, {"due", r.due}, {"message", MessageToJson(r.message)}});
    return all.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Rounds up, so a reminder never fires early by a fraction: 2.5 s gives 2500 ms and 0.0001 s gives
// 1 ms. The cap of 316,224,000,000 ms is applied before the cast, since converting a double too
// large for the integer type is undefined. That cap does not fit in 32 bits, hence the 64-bit
// result.
int64_t ReminderDelayMs(double delaySeconds) {
    constexpr double kMaxMs = 10.0 * 366 * 86400 * 1000;
    if (!(delaySeconds > 0.0)) return 0; // the past, and NaN
    const double ms = std::ceil(delaySeconds * 1000.0);
    return ms >= kMaxMs ? static_cast<int64_t>(kMaxMs) : static_cast<int64_t>(ms);
}

std::optional<PushSimSettings> PushSimSettings::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PushSimSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    PushSimSettings s;
    // Unlike message members, a null is refused here; only an absent key keeps the default.
    for (const char* key : {"dependencyStatus", "token"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) return fail(std::string(key) + ": not a text");
        (std::string_view(key) == "token" ? s.token : s.dependencyStatus) = it->get<std::string>();
    }
    for (const char* key : {"tokenDelayMs", "messageDelayMs"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // The range is tested on the 64-bit value before it is narrowed to int. 0 is allowed; 1.5
        // is refused because it is no integer.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 600000)
            return fail(std::string(key) + ": not a whole number of milliseconds up to 600000");
        (std::string_view(key) == "tokenDelayMs" ? s.tokenDelayMs : s.messageDelayMs) = it->get<int>();
    }
    for (const char* key : {"topicFails", "permissionFails"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_boolean()) return fail(std::string(key) + ": not a flag");
        (std::string_view(key) == "topicFails" ? s.topicFails : s.permissionFails) = it->get<bool>();
    }
    if (auto it = j.find("messages"); it != j.end()) {
        if (!it->is_array()) return fail("messages: not a list");
        for (size_t i = 0; i < it->size(); ++i) {
            std::string why;
            auto m = MessageFromJson((*it)[i], &why);
            // The index leads the reason, as in "messages[2]: from: not a text".
            if (!m) return fail("messages[" + std::to_string(i) + "]: " + why);
            s.messages.push_back(std::move(*m));
        }
    }
    return s;
}

// Creates the service on first use and again after ResetShared, so a reference kept across a reset
// is dangling.
PushService& PushService::Shared() {
    auto& held = Held();
    if (!held) held = std::make_unique<PushService>();
    return *held;
}

void PushService::ResetShared() {
    auto& held = Held();
    if (held) {
        // The destructor takes the same steps, but unique_ptr::reset clears the pointer before it
        // runs the destructor. Joining here first means that a listener still running on a worker
        // and calling Shared reaches this service instead of creating a second one.
        held->m_stopping = true;
        held->RemoveListeners();
        held->WaitForWorkers();
    }
    held.reset();
}

// The flag goes first so that sleeping workers leave early. The join must finish before the
// members go, because the workers use `this` and destroying a joinable std::thread ends the
// program.
PushService::~PushService() {
    m_stopping = true;
    RemoveListeners();
    WaitForWorkers();
}

// Affects later calls only; work already started holds its own copies of the values.
void PushService::Configure(PushSimSettings settings) {
    m_settings = std::move(settings);
}

void PushService::Run(std::function<void()> fn, int64_t delayMs) {
    // The hold is created on the calling thread before the worker exists, so there is no gap in
    // which the pending work goes uncounted.
    auto hold = std::make_shared<ExternalWork>();
    std::lock_guard<std::mutex> guard(m_workersLock);
    m_workers.emplace_back([this, fn = std::move(fn), delayMs, hold] {
        // Sleeps in short steps, so a service that goes away never waits out a long reminder.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        // With a delay of 0 the loop body is skipped and `fn` runs at once. The steady clock keeps
        // the wait independent of changes to the wall clock.
        while (std::chrono::steady_clock::now() < until) {
            if (m_stopping.load()) {
                // The stopped path must release the hold too, or it would stay taken for work that
                // never runs.
                MainThreadQueue::Enqueue([hold] { hold->Release(); });
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Tested again because the stop may come during the last sleep. The release is queued
        // after `fn` returns, so it stands behind anything `fn` queued itself.
        if (!m_stopping.load()) fn();
        MainThreadQueue::Enqueue([hold] { hold->Release(); });
    });
}

void PushService::CheckAndFixDependencies(std::function<void(const std::string& status)> done) {
    // Copied on the caller's thread, so the worker never reads m_settings.
    const std::string status = m_settings.dependencyStatus;
    Run([done = std::move(done), status] {
        if (done) done(status);
    }, 0);
}

void PushService::InitMessaging(TokenListener onToken, MessageListener onMessage) {
    {
        // The lock is limited to this block: ArmReminders below reaches ScheduleLocal, which takes
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_lock);
        m_onToken = std::move(onToken);
        m_onMessage = std::move(onMessage);
    }
    std::string token = m_settings.token;
    if (token.empty()) {
        static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
        auto& random = Random::Shared().Stream("push");
        // The alphabet has 64 characters followed by the terminating zero, so valid indexes are 0
        // to 63. The token is drawn even when m_tokenOnInit is off.
        for (int i = 0; i < 40; ++i) token += kAlphabet[random.Range(0, 64)];
    }
    if (m_tokenOnInit) {
        Run([this, token] {
            TokenListener listener;
            {
                // The listener is looked up when the delay is over, so RemoveListeners silences a
                // pending token. It is copied under the lock and called outside it, which lets it
                // call methods that take m_lock.
                std::lock_guard<std::mutex> guard(m_lock);
                listener = m_onToken;
            }
            if (listener) listener(token);
        }, m_settings.tokenDelayMs);
    }
    // Messages run on separate threads, so their order rests on the growing delay alone. With the
    // defaults of 20 ms the token is due at 20 ms and the messages at 40, 60, 80 and so on.
    int delay = m_settings.tokenDelayMs;
    for (const auto& message : m_settings.messages) {
        delay += m_settings.messageDelayMs;
        Deliver(message, delay);
    }
    ArmReminders();
}

// Stops later notifications. A worker that has already copied its listener may still call it after
// this returns, and task completions are unaffected.
void PushService::RemoveListeners() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_onToken = nullptr;
    m_onMessage = nullptr;
}

void PushService::SubscribeTopic(const std::string& topic, TaskDone done) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before the outcome is known, so `topics` also lists refused subscriptions.
        m_topics.push_back(topic);
    }
    const bool fails = m_settings.topicFails;
    Run([done = std::move(done), fails] {
        // Success arrives as (true, false, "") and failure as (false, true, text); the cancelled
        // form is not produced here.
        if (done) done(!fails, fails, fails ? "topic subscription refused" : "");
    }, 0);
}

void PushService::RequestPermission(TaskDone done) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_permissionRequests;
    }
    const bool fails = m_settings.permissionFails;
    Run([done = std::move(done), fails] {
        if (done) done(!fails, fails, fails ? "permission request failed" : "");
    }, 0);
}

// The message is dropped silently if no listener is set when the delay ends.
void PushService::Deliver(PushMessage message, int64_t delayMs) {
    Run([this, message = std::move(message)] {
        MessageListener listener;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            listener = m_onMessage;
        }
        if (listener) listener(message);
    }, delayMs);
}

std::string PushService::ReminderPath() const {
    return m_reminderPath.empty() ? Paths::PersistentDataPath() + "/push_reminders.json" : m_reminderPath;
}

// Reads the file on each call, so a reminder that has fired still counts until its queued removal
// has run.
size_t PushService::StoredReminders() const {
    return ReadReminders(ReminderPath()).size();
}

// Writes the file first and arms a worker second. Without a message listener the reminder is only
// stored, and the next InitMessaging arms it.
void PushService::ScheduleLocal(const std::string& id, double delaySeconds, const PushMessage& message) {
    const std::string path = ReminderPath();
    std::vector<PushReminder> kept = ReadReminders(path);
    DropReminder(kept, id);
    const int64_t delayMs = ReminderDelayMs(delaySeconds);
    // A past time or NaN is stored as due now, matching the delay of 0. A NaN must not reach the
    // file: the library writes it as null, and the reader would drop the entry.
    const double ahead = std::isfinite(delaySeconds) ? std::max(0.0, delaySeconds) : 0.0;
    kept.push_back(PushReminder{id, Clock::Source().WallSeconds() + ahead, message});
    WriteReminders(path, kept);
    // Held while Run takes m_workersLock, which fixes the order m_lock before m_workersLock;
    // taking them the other way round elsewhere could deadlock. A worker with no delay simply
    // waits for this lock.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_onMessage) {
        // Armed now; a restart before it fires re-arms it from the file.
        Run([this, id, path, message] {
            MessageListener listener;
            {
                std::lock_guard<std::mutex> g(m_lock);
                listener = m_onMessage;
            }
            // Leaving before the removal keeps the undelivered reminder in the file for the next
            // start.
            if (!listener) return;
            // The file has no lock, so the removal is queued to the main thread, not done on this
            // worker. It reads the file afresh because other reminders may have changed since this
            // one was armed.
            MainThreadQueue::Enqueue([id, path] {
                std::vector<PushReminder> rest = ReadReminders(path);
                DropReminder(rest, id);
                WriteReminders(path, rest);
            });
            listener(message);
        }, delayMs);
    }
}

void PushService::ArmReminders() {
    // Works from a copy, since each ScheduleLocal call rewrites the file. A reminder stored 60 s
    // ahead and re-armed 45 s later waits 15 s; an overdue one has a negative difference and fires
    // at once.
    const std::vector<PushReminder> stored = ReadReminders(ReminderPath());
    const double now = Clock::Source().WallSeconds();
    for (const auto& r : stored) ScheduleLocal(r.id, r.due - now, r.message);
}

void PushService::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Appends without replacing, so setting a property twice leaves both values in order.
    m_userProperties.emplace_back(name, value);
}

void PushService::LogEvent(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(name);
}

// Returns a copy made under the lock, so the caller can walk it while other threads add entries.
std::vector<std::pair<std::string, std::string>> PushService::userProperties() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_userProperties;
}

std::vector<std::string> PushService::events() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

std::vector<std::string> PushService::topics() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_topics;
}

int PushService::permissionRequests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_permissionRequests;
}

// Finished threads also stay in the list until this joins them. A worker must not call it, as it
// would wait for itself.
void PushService::WaitForWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        // Taken out under the lock but joined outside it: a listener that schedules more work
        // needs m_workersLock in Run, and joining with it held would deadlock.
        workers.swap(m_workers);
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

} // namespace plat
