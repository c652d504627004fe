// tapblast-backend: the local backend on its own. `tapblast-backend --port P --db FILE` serves on 127.0.0.1:P
// until interrupted. Exit status: 0 after an interrupt, 1 when it cannot start (port taken, database unusable,
// a named file missing or malformed), 2 for a command line that cannot be run.

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "sdk/backend/BIWire.h"
#include "server/BackendContent.h"
#include "server/BackendServer.h"
#include "server/BackendStore.h"

#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace {

constexpr size_t kMaxContentBytes = 64u << 20;

std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop.store(true);
}

// A file named on the command line must be there, and the content file must be a JSON object: a typo would
// otherwise serve empty content without anyone noticing. Answers the refusal, or nullopt.
std::optional<std::string> CheckNamedFiles(const tapblast::server::BackendSettings& settings, bool contentNamed,
                                           bool valueConfigNamed) {
    if (contentNamed) {
        if (!plat::FileExists(settings.contentPath)) return "content file " + settings.contentPath + " not found";
        const auto text = plat::ReadFile(settings.contentPath, kMaxContentBytes);
        tapblast::server::BackendContent content;
        if (!text || !content.Parse(*text, {}))
            return "content file " + settings.contentPath + " is not a JSON object";
    }
    if (valueConfigNamed && !plat::FileExists(settings.valueConfigPath))
        return "value configuration file " + settings.valueConfigPath + " not found";
    return std::nullopt;
}

// Prints every stored statistics row as one JSON line, its columns by name when the table is known.
int DumpStats(const std::string& dbPath) {
    if (!plat::FileExists(dbPath)) {
        std::cerr << "tapblast-backend: no database at " << dbPath << "\n";
        return 1;
    }
    auto store = tapblast::server::BackendStore::Open(dbPath);
    if (!store) {
        std::cerr << "tapblast-backend: cannot open " << dbPath << "\n";
        return 1;
    }
    for (const auto& row : store->StatRows()) {
        nlohmann::ordered_json j;
        j["id"] = row.id;
        j["db"] = row.db;
        j["tb"] = row.tb;
        j["version"] = row.version;
        j["row_id"] = row.rowId.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(row.rowId);
        j["received_at"] = row.receivedAt;
        size_t count = 0;
        const std::string_view* names = Tarnwick::BIWire::Columns(row.tb, &count);
        const auto columns = Tarnwick::BIWire::SplitColumns(row.logs);
        if (names != nullptr && columns.size() == count) {
            nlohmann::ordered_json named = nlohmann::ordered_json::object();
            for (size_t i = 0; i < count; ++i) named[std::string(names[i])] = columns[i];
            j["columns"] = std::move(named);
        } else {
            j["logs"] = row.logs;
        }
        std::cout << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    }
    std::cout.flush();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    tapblast::server::BackendSettings settings;
    CLI::App app{"tapblast-backend: the game's backend services on a loopback address"};
    app.add_option("--port", settings.port, "TCP port (0: an ephemeral one)")->check(CLI::Range(0, 65535));
    app.add_option("--db", settings.dbPath, "SQLite database file")->required();
    app.add_option("--bind", settings.bindAddress, "loopback address to listen on");
    app.add_option("--host", settings.publicHost, "host name clients use (keys the payload cipher)");
    auto* content = app.add_option("--content", settings.contentPath, "JSON content file (strategies, configurations)");
    auto* valueConfig = app.add_option("--value-config", settings.valueConfigPath, "value configuration text file");
    app.add_option("--app-key", settings.appKey, "application key clients authenticate with");
    app.add_option("--app-secret", settings.appSecret, "application secret clients authenticate with");
    app.add_option("--threads", settings.threads, "threads that run the handlers (the database work)")
        ->check(CLI::Range(1, 256));
    app.add_option("--max-connections", settings.maxConnections, "connections held open at once")
        ->check(CLI::Range(1, 1000000));
    bool dumpStats = false;
    app.add_flag("--dump-stats", dumpStats, "print the stored statistics rows, one JSON line each, and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        // The parser checks required options before unknown ones; an unknown option is the first thing to say.
        for (int i = 1; i < argc; ++i) {
            const std::string word = argv[i];
            if (word.rfind("--", 0) != 0) continue;
            if (app.get_option_no_throw(word.substr(0, word.find('='))) == nullptr) {
                std::cerr << "tapblast-backend: unknown option " << word << "\n";
                return 2;
            }
        }
        std::cerr << "tapblast-backend: " << e.what() << "\n";
        return 2;
    }
    if (const auto refusal = CheckNamedFiles(settings, content->count() > 0, valueConfig->count() > 0)) {
        std::cerr << "tapblast-backend: " << *refusal << "\n";
        return 1;
    }
    if (dumpStats) return DumpStats(settings.dbPath);
    tapblast::server::UsePackagedContent(settings);

    plat::Log::SetMainThread();
    // Every open connection takes a file descriptor: allow as many as the system lets this process have.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    tapblast::server::BackendServer server(settings);
    if (!server.Start()) {
        std::cerr << "tapblast-backend: not started (the reason is above)\n";
        return 1;
    }
    std::cout << server.BaseUrl() << std::endl;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop.load() && server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
