/*
 * Hands each message by reference to the logger function of the same name, with no formatting or
 * filtering here. Because these are templates, whether a message type is accepted is decided where
 * the call is compiled.
 */
#pragma once
// Util (log): the logger's operations, forwarded under the helper's name.

#include "framework/GameLogger.h"

#include <string_view>

namespace game::Util {

template <class M> void Log(const M& message) {
    GameLogger::Log(message);
}
template <class M> void LogGreen(const M& message) {
    GameLogger::LogGreen(message);
}
template <class M> void LogYellow(const M& message) {
    GameLogger::LogYellow(message);
}
template <class M> void LogWarning(const M& message) {
    GameLogger::LogWarning(message);
}
template <class M> void LogError(const M& message) {
    GameLogger::LogError(message);
}
template <class M> void LogWithColor(const M& message, std::string_view color) {
    GameLogger::LogWithColor(message, color);
}

} // namespace game::Util
