#pragma once
// Util: the device language code used as the country switch, money formats, the payout account check, whole-day
// date differences, and a few small conversions. Static; main thread only.

#include "framework/GameLogger.h"
#include "framework/RewardTypes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Util {
public:
    Util() = delete;

    // The language code the short number form switches on ("id" for Indonesian).
    static constexpr const char* kShortFormCountry = "id";

    // The localisation package's code of the current language, read anew on every call.
    static std::string GetCountryCode();

    // Not cash: ThousandthDigit(value, decimals). Cash: the country exchange symbol directly followed by
    // NumberToUnit(value) when the country is "id", else by ThousandthDigit(value, decimals).
    static std::string CurrencyFormat(bool isCash, double value, int decimals);
    static std::string CurrencyFormat(bool isCash, float value, int decimals);
    // The cash form without the symbol.
    static std::string CurrencyFormatNoSymbol(double value, int decimals);
    static std::string CurrencyFormatNoSymbol(float value, int decimals);

    // Whether `account` is acceptable for the payout service `type`: never when empty; CashApp up to 20
    // characters; DANA "08" and 7 to 12 more digits; Pix, OVO and Livin any text; other services an e-mail address.
    static bool CheckAvailable(std::string_view account, WithDrawTypes type);

    // Whole days of (end - start), cut toward zero; both texts are dates in the current culture's general
    // format (or its short date, or "yyyy-MM-dd[ HH:mm:ss]"). nullopt, and one log line, when one is no date.
    static std::optional<int> DateDiff(std::string_view start, std::string_view end);

    // Lower-case hexadecimal MD5 of the text's bytes.
    static std::string md5(std::string_view text);
    // The MD5 of a file's bytes; nullopt with "md5file() fail, error:" logged when it cannot be read.
    static std::optional<std::string> md5file(const std::string& path);
    // The text after the last "_" (the whole text when there is none).
    static std::string Uid(std::string_view text);
    // A uniform integer in [min, max) and a uniform real in [min, max], from the random service.
    static int Random(int min, int max);
    static float Random(float min, float max);
    // Milliseconds since 1970-01-01 UTC by the wall clock.
    static int64_t GetTime();

    // ---- Conversions: numbers rounded to the nearest whole number (ties to the even one) and clamped to the
    // type's range; texts of decimal digits with optional blanks around and a sign, nullopt for anything else.
    static int32_t Int(double value);
    static std::optional<int32_t> Int(std::string_view text);
    static int64_t Long(double value);
    static std::optional<int64_t> Long(std::string_view text);
    // Rounded to 2 decimals (ties away from zero).
    static float Float(double value);
    static std::optional<float> Float(std::string_view text);

    // ---- Scene objects
    // The object at the name path `path` ("a/b") below `go`, or null (null `go` too).
    static plat::GameObject* Child(const plat::GameObject* go, std::string_view path);
    // The object at `path` below the parent of `go` (a sibling, or its descendant), or null; a root has no peers.
    static plat::GameObject* Peer(const plat::GameObject* go, std::string_view path);
    // Removes every T of `go` at once and adds one new T, which it answers (null for a null `go`).
    template <class T> static T* Add(plat::GameObject* go) {
        if (go == nullptr) return nullptr;
        for (T* old : go->GetComponents<T>()) plat::DestroyImmediate(old);
        return go->AddComponent<T>();
    }
    // The T on the object at `path` below `go`, or null.
    template <class T> static T* Get(const plat::GameObject* go, std::string_view path) {
        plat::GameObject* child = Child(go, path);
        return child == nullptr ? nullptr : child->GetComponent<T>();
    }
    // Destroys every child of `go`, the last first (they go at the end of the frame).
    static void ClearChild(plat::GameObject* go);
    // Releases the packaged assets that nothing holds any more. (Memory is freed as it goes: there is no
    // collector to run first.)
    static void ClearMemory();

    // ---- Files and network
    // A file's whole text; nullopt, with one log line, when it cannot be read.
    static std::optional<std::string> GetFileText(const std::string& path);
    // Whether the device has a network at all; whether it has one over a local area network (here the same
    // answer: the platform has no mobile data).
    static bool NetAvailable();
    static bool IsWifi();

    // ---- The logger's operations, forwarded
    template <class M> static void Log(const M& message) { GameLogger::Log(message); }
    template <class M> static void LogGreen(const M& message) { GameLogger::LogGreen(message); }
    template <class M> static void LogYellow(const M& message) { GameLogger::LogYellow(message); }
    template <class M> static void LogWarning(const M& message) { GameLogger::LogWarning(message); }
    template <class M> static void LogError(const M& message) { GameLogger::LogError(message); }
    template <class M> static void LogWithColor(const M& message, std::string_view color) {
        GameLogger::LogWithColor(message, color);
    }

    // ---- Paths of a script runtime. The game has no script runtime: these answer the persistent data folder
    // and the packaged assets folder, and the checks pass, so a tool that calls them finds the game's folders.
    // The persistent data folder with a trailing "/".
    static std::string DataPath();
    // "file://" followed by DataPath().
    static std::string GetRelativePath();
    // The packaged assets folder with a trailing "/".
    static std::string AppContentPath();
    // Nothing to unpack or check: true.
    static bool CheckRuntimeFile();
    static bool CheckEnvironment();
};

} // namespace game
