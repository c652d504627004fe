/*
 * Filters each message by severity, echoes it to standard error and passes it on to the registered
 * listeners. The shorthand methods all lead to Write, which reads its settings from one
 * process-wide state. The echo settings, filter and main-thread id are atomics, read without the
 * lock; the mutex guards the listener map and the dispatching flag. Listeners run synchronously,
 * before Write returns.
 */
#include "platform/sys/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

// Built on the first call of State; the thread making that call counts as the main thread until
// SetMainThread says otherwise.
struct LogState {
    std::mutex lock;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::atomic<bool> echo{true};
    std::atomic<bool> echoProblemsOnly{false};
    std::atomic<LogType> filter{LogType::Log};
    // Read by every thread that logs, set by the engine on start-up: atomic, so a foreign thread that logs while
    // the engine starts reads a whole id.
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
    bool dispatching = false; // a listener that logs must not recurse into the listeners
};

LogState& State() {
    static LogState state;
    return state;
}

const char* TypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "error";
    case LogType::Assert:
        return "assert";
    case LogType::Warning:
        return "warning";
    case LogType::Log:
        return "info";
    case LogType::Exception:
        return "exception";
    }
    return "info";
}

// 0 is the most severe.
int Severity(LogType type) {
    // The enum declares Exception after Log, so its own order cannot be compared; this ranking
    // puts Exception level with Error.
    switch (type) {
    case LogType::Error:
    case LogType::Exception:
        return 0;
    case LogType::Assert:
        return 1;
    case LogType::Warning:
        return 2;
    case LogType::Log:
        return 3;
    }
    return 3;
}

} // namespace

void Log::SetFilter(LogType type) {
    State().filter.store(type, std::memory_order_relaxed);
}

LogType Log::filter() {
    return State().filter.load(std::memory_order_relaxed);
}

void Log::Info(std::string_view message) {
    Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& state = State();
    // With the filter at Warning (2), Log (3) is dropped, while Warning, Assert (1) and Error (0)
    // pass.
    if (Severity(type) > Severity(state.filter.load(std::memory_order_relaxed))) return;
    const bool problem = type != LogType::Log;
    if (state.echo.load(std::memory_order_relaxed) &&
        (problem || !state.echoProblemsOnly.load(std::memory_order_relaxed))) {
        // The precision bounds the read, since a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    }
    // Listeners hear the main thread only, as the engine's log callbacks do.
    if (std::this_thread::get_id() != state.mainThread.load()) return;
    // Listeners are called from a copy with the lock released, so one may log, add or remove
    // listeners without deadlock; one removed meanwhile still hears this message.
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // A message logged by a listener has been echoed above but ends here.
        if (state.dispatching || state.listeners.empty()) return;
        listeners.reserve(state.listeners.size());
        for (const auto& [id, listener] : state.listeners) listeners.push_back(listener);
        state.dispatching = true;
    }
    const std::string condition(message);
    const std::string trace(stackTrace);
    for (const auto& listener : listeners) {
        // An exception that escaped would leave `dispatching` set, and listeners would hear
        // nothing more.
        try {
            listener(condition, trace, type);
        } catch (...) {
            std::fprintf(stderr, "[error] a log listener threw; message dropped for it\n");
        }
    }
    std::lock_guard<std::mutex> guard(state.lock);
    state.dispatching = false;
}

int Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Ids keep rising, even across Reset, and the map's order means listeners are called in the
    // order they were added.
    const int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.listeners.erase(id);
}

void Log::SetEcho(bool on) {
    State().echo.store(on, std::memory_order_relaxed);
    // Cleared as well, so SetEcho(true) after SetEchoProblemsOnly echoes everything again.
    State().echoProblemsOnly.store(false, std::memory_order_relaxed);
}

void Log::SetEchoProblemsOnly() {
    State().echo.store(true, std::memory_order_relaxed);
    State().echoProblemsOnly.store(true, std::memory_order_relaxed);
}

void Log::Reset() {
    auto& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The id counter and the main thread stay as they are.
    state.listeners.clear();
    state.echo.store(true, std::memory_order_relaxed);
    state.echoProblemsOnly.store(false, std::memory_order_relaxed);
    state.filter.store(LogType::Log, std::memory_order_relaxed);
}

void Log::SetMainThread() {
    State().mainThread.store(std::this_thread::get_id());
}

} // namespace plat
