#pragma once
// Prefs: the key-value preferences every subsystem stores its settings in. One SQLite database under the
// persistent data directory (WAL), or an in-memory store for tests. A write that returns true survives the game
// being killed at any moment after it, without waiting for the disk; it survives a power cut once the store's own
// thread has synced it, within half a second (at once after Save).
// Values are typed: a key holds an int, a float or a string; reading it as another type gives the default.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Prefs {
public:
    virtual ~Prefs() = default;

    // The store on disk at `path` (created when missing). A file that is no usable database (not SQLite, corrupt,
    // another program's table) is moved aside with its log files as "<path>.corrupt-<n>" (the newest five kept),
    // logged, and a fresh one is started. nullptr (and a log line with the reason) when that fails, when the store
    // cannot be created, when the file may not be opened (permissions) or is no regular file, or when it is only
    // unavailable for the moment (locked, disk full, I/O error): then it is left as it is.
    static std::unique_ptr<Prefs> OpenFile(const std::string& path);
    // A store that lives in memory only.
    static std::unique_ptr<Prefs> InMemory();

    // The process-wide store that game code uses (an in-memory store until Install is called).
    static Prefs& Current();
    static void Install(std::unique_ptr<Prefs> prefs);
    // Back to a fresh in-memory store (tests).
    static void Reset();

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    // Setters answer false when the value could not be stored (it is then logged).
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Marks a save point: what is written is synced to the disk now, on the store's thread; the call does not
    // wait for it. Answers true.
    virtual bool Save() = 0;
    // All keys, sorted (diagnostics and tests).
    virtual std::vector<std::string> Keys() const = 0;
};

} // namespace plat
