#pragma once
// Small helpers every test program shares: temporary folders, environment guards, fixtures, and a capture of the
// engine log.

#include "platform/sys/Log.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary directory, removed with everything in it at scope end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The game's data folder pointed at a fresh temporary folder for the scope, so that what the code under test
// stores (preferences, the value service's files, pending rows) never lands in the player's real data folder;
// the usual choice of folder is back at scope end.
class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;
    const std::string& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
};

// Sets (or, with nullopt, unsets) an environment variable for the scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A port on 127.0.0.1 with nothing listening: bound to an ephemeral port, then closed.
int ClosedPort();

// The path of a file under tests/fixtures/.
std::string FixturePath(const std::string& relative);
// The whole text of a fixture file (empty when missing, and the test fails).
std::string ReadFixture(const std::string& relative);

// Records every engine log message while alive; turns the standard error echo off meanwhile.
class LogCapture {
public:
    struct Entry {
        plat::LogType type;
        std::string condition;
        std::string stackTrace;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // True when some message contains `fragment`.
    bool Contains(const std::string& fragment) const;
    // Number of messages that contain `fragment`.
    int Count(const std::string& fragment) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    int m_id;
};

} // namespace testing_support
