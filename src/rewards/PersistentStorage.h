#pragma once
// PersistentStorage: one file per key under the persistent data directory, named by the MD5 of the key, holding
// one value as JSON tagged with the kind of value it is. Every save replaces the file atomically, so a reader
// (or a restart after a crash) sees the old value or the new one, never a mixture. Nothing is cached.
//
// A file that cannot be read, is not ours or holds another kind of value loads as the default value with one
// error line; the file is kept aside (".bad.1", older ones moving up to ".bad.5") rather than lost, and the next
// save writes a fresh one.

#include "rewards/Records.h"

#include <string>
#include <vector>

namespace Oriel {

using BalanceList = std::vector<BalanceInfo>;
using StatementList = std::vector<StatementInfo>;

class PersistentStorage {
public:
    // The value under `key`, or the default (an empty list, a zero ModuleInfo, 0) when none is stored.
    // T is one of BalanceList, StatementList, ModuleInfo, int.
    template <typename T> static T Load(const std::string& key);
    // Stores `value` under `key`; false (logged) when the file could not be written, the old one then stays.
    template <typename T> static bool Save(const std::string& key, const T& value);

    // The forms with the fixed key of the stored type (the balance and statement lists).
    template <typename T> static T Load() { return Load<T>(KeyOf<T>()); }
    template <typename T> static bool Save(const T& value) { return Save<T>(KeyOf<T>(), value); }

    // The file that holds `key`.
    static std::string FilePath(const std::string& key);

    // The fixed key of a stored type.
    template <typename T> static std::string KeyOf();
};

// The key of the day the daily modules were last reset on.
inline constexpr const char* kStoredDayKey = "Oriel.DailyResetDate";

} // namespace Oriel
