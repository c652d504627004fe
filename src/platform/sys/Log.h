#pragma once
// The engine log: every part of the game writes here, and listeners (the game's file sink, tests) hear every
// message logged on the main thread. Messages from other threads go to standard error only.

#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogType { Error, Assert, Warning, Log, Exception };

class Log {
public:
    using Listener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Adds a listener; answers an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Standard error echo of every message (on by default; tests turn it off to keep output short).
    static void SetEcho(bool on);
    // Standard error echo of warnings, errors, asserts and exceptions only: a command whose standard output is its
    // result still tells the person running it what went wrong.
    static void SetEchoProblemsOnly();
    // The filter: a message less severe than `type` is dropped, neither echoed nor heard. Severity, most severe
    // first: Error and Exception, Assert, Warning, Log. So Log lets everything through (the start state) and Error
    // only errors and exceptions.
    static void SetFilter(LogType type);
    static LogType filter();
    // Drops every listener and restores the echo and the filter (tests).
    static void Reset();
    // Marks the calling thread as the main thread (the engine does this when it is created).
    static void SetMainThread();
};

} // namespace plat
