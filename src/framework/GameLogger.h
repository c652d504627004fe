#pragma once
// GameLogger: the game's logging front over the engine log. Three switches (debug, warning, error), which the
// SDK configuration's printLog turns off together; with logging on, a file sink that appends every main-thread
// engine log message to one text file per run under "<data>/gamelog/". The sink listens to the engine log, so
// messages that other parts write straight to the engine log reach the file too.
//
// Sections: 1. Switches and set-up  2. Message forms  3. The file sink

#include "platform/sys/Log.h"

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class GameLogger {
public:
    GameLogger() = delete;

    // A mapping used by the collection forms.
    template <class T, class V> using Getter = std::function<V(const T&)>;

    // ---- 1. Switches and set-up ----
    static inline bool s_debugLogEnable = true;
    static inline bool s_warningLogEnable = true;
    static inline bool s_errorLogEnable = true;

    // Reads printLog from the SDK settings. Off: all three switches off, no file, no listener. On: creates
    // "<data>/gamelog/", names this run's file "output_<local yyyyMMddHHmmss>.txt" and listens to the engine log;
    // the files of earlier runs beyond the newest kKeptLogFiles (this run's counted) are removed. A second call in
    // the same run, on the same data folder, keeps the run's file.
    static void Init();
    // The most run files "gamelog/" keeps: every start would otherwise add one, up to the size cap each.
    static constexpr size_t kKeptLogFiles = 8;
    // The file of this run; empty while logging to file is off.
    static const std::string& LogFileSavePath() { return s_logFileSavePath; }
    // The most the sink writes to one file; once reached, later messages are dropped after one notice line.
    static void SetFileSizeCap(size_t bytes) { s_fileSizeCap = bytes; }
    static constexpr size_t kDefaultFileSizeCap = 16u * 1024u * 1024u;
    // Switches on, no file, no listener, empty buffer, default cap (tests).
    static void Reset();

    // ---- 2. Message forms (each one flag test when its switch is off) ----
    template <class M> static void Log(const M& message, const void* context = nullptr);
    template <class... A> static void LogFormat(std::string_view format, const A&... args);
    template <class M>
    static void LogWithColor(const M& message, std::string_view color, const void* context = nullptr);
    template <class M> static void LogRed(const M& message, const void* context = nullptr) { Log(message, context); }
    template <class M> static void LogGreen(const M& message, const void* context = nullptr) { Log(message, context); }
    template <class M> static void LogYellow(const M& message, const void* context = nullptr) { Log(message, context); }
    template <class M> static void LogCyan(const M& message, const void* context = nullptr) { Log(message, context); }
    template <class... A>
    static void LogFormatWithColor(std::string_view format, std::string_view color, const A&... args);
    template <class M> static void LogWarning(const M& message, const void* context = nullptr);
    template <class M> static void LogError(const M& message, const void* context = nullptr);
    // Every element's text followed by "-".
    template <class T> static void LogArray(const std::vector<T>& array);
    template <class T, class V> static void LogArray(const std::vector<T>& array, const Getter<T, V>& ac);
    template <class T, class V> static void LogList(const std::vector<T>& list, const Getter<T, V>& ac);
    // No colour markup is ever produced: both answer their second argument.
    template <class O> static const O& FmtColor(std::string_view /*color*/, const O& obj) { return obj; }
    static const std::string& FmtColor(std::string_view /*color*/, const std::string& msg) { return msg; }

    // The text of any loggable value (texts as they are, booleans as True/False, numbers and streamable values).
    template <class M> static std::string ToText(const M& value);

    // ---- 3. The file sink ----
    // One engine log message: appended to the file with an empty line after it; errors and exceptions also carry
    // their stack trace. A failed write keeps the text for the next message and is reported once per failure run.
    static void OnLogCallBack(const std::string& condition, const std::string& stackTrace, plat::LogType type);
    // The last write failure of the sink ("" when the last write succeeded).
    static const std::string& LastSinkError() { return s_lastSinkError; }

private:
    // "{0}"-style composite formatting over the arguments' texts; a bad format is reported in the line.
    static std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);
    template <class T, class Map> static void LogElements(const std::vector<T>& items, const Map& map);

    static inline std::string s_logStr;
    static inline std::string s_logFileSavePath;
    static inline std::string s_lastSinkError;
    static inline size_t s_fileSizeCap = kDefaultFileSizeCap;
    static inline size_t s_fileBytes = 0;
    static inline bool s_capReached = false;
    static inline int s_listenerId = 0;
};

template <class M> std::string GameLogger::ToText(const M& value) {
    if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<M, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<M>) {
        return fmt::format("{}", value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <class M> void GameLogger::Log(const M& message, const void*) {
    if (!s_debugLogEnable) return;
    plat::Log::Info(ToText(message));
}

template <class... A> void GameLogger::LogFormat(std::string_view format, const A&... args) {
    if (!s_debugLogEnable) return;
    plat::Log::Info(FormatComposite(format, {ToText(args)...}));
}

template <class M> void GameLogger::LogWithColor(const M& message, std::string_view, const void* context) {
    Log(message, context);
}

template <class... A> void GameLogger::LogFormatWithColor(std::string_view format, std::string_view, const A&... args) {
    LogFormat(format, args...);
}

template <class M> void GameLogger::LogWarning(const M& message, const void*) {
    if (!s_warningLogEnable) return;
    plat::Log::Warning(ToText(message));
}

template <class M> void GameLogger::LogError(const M& message, const void*) {
    if (!s_errorLogEnable) return;
    plat::Log::Error(ToText(message));
}

template <class T, class Map> void GameLogger::LogElements(const std::vector<T>& items, const Map& map) {
    if (!s_debugLogEnable) return;
    std::string text;
    for (const auto& item : items) {
        text += ToText(map(item));
        text += '-';
    }
    plat::Log::Info(text);
}

template <class T> void GameLogger::LogArray(const std::vector<T>& array) {
    LogElements(array, [](const T& item) -> const T& { return item; });
}

template <class T, class V> void GameLogger::LogArray(const std::vector<T>& array, const Getter<T, V>& ac) {
    if (!ac) {
        LogArray(array);
        return;
    }
    LogElements(array, ac);
}

template <class T, class V> void GameLogger::LogList(const std::vector<T>& list, const Getter<T, V>& ac) {
    LogArray(list, ac);
}

} // namespace game
