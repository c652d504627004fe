#include "app/EmbeddedBackend.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/SqliteFile.h"
#include "sdk/backend/TWConfig.h"
#include "server/BackendServer.h"

#include <sqlite3.h>

namespace game {

namespace {

// The embedded backend's store holds nothing the game cannot fetch again (a new account, the content): a file it
// cannot use is moved aside for inspection and a new store is started, said once. A passing condition of the
// machine (locked, disk full) leaves the file as it is, and the server's own open reports it.
// A new store is put in write-ahead mode unsynced, before the server opens it: an empty file has nothing to lose,
// and the game's start then waits for no disk sync to switch the mode.
void CreateStore(const std::string& path) {
    if (!plat::MakePrivateFile(path)) return; // the server's own open reports it
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void PrepareStore(const std::string& path) {
    const plat::SqliteFileCheck check = plat::CheckSqliteFile(path);
    switch (check.state) {
    case plat::SqliteFileState::Sound:
    case plat::SqliteFileState::Unavailable:
        return;
    case plat::SqliteFileState::Empty:
        plat::Log::Warning("EmbeddedBackend: " + path + " is empty; starting a new store in it");
        [[fallthrough]];
    case plat::SqliteFileState::Missing:
        CreateStore(path);
        return;
    case plat::SqliteFileState::Unusable:
    case plat::SqliteFileState::Refused:
        break;
    }
    std::string movedTo;
    if (plat::MoveAsideAsCorrupt(path, movedTo, 5))
        plat::Log::Error("EmbeddedBackend: " + path + " is unusable (" + check.reason + "); moved to " + movedTo +
                         ", starting a new store");
    else
        plat::Log::Error("EmbeddedBackend: " + path + " is unusable (" + check.reason +
                         ") and could not be moved aside");
}

} // namespace

std::unique_ptr<tapblast::server::BackendServer> StartEmbeddedBackend(const std::string& dataDir,
                                                                      const Tarnwick::TWConfig& config) {
    tapblast::server::BackendSettings settings;
    settings.dbPath = dataDir + "/backend.sqlite";
    // One player's calls, a few at a time: two handler threads serve them (the standalone server keeps its many).
    settings.threads = 2;
    PrepareStore(settings.dbPath);
    settings.appKey = config.appKey;
    settings.appSecret = config.appSecret;
    tapblast::server::UsePackagedContent(settings);
    auto backend = std::make_unique<tapblast::server::BackendServer>(settings);
    if (!backend->Start()) return nullptr;
    return backend;
}

} // namespace game
