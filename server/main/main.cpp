// tapblast-backend: the local backend on its own. `tapblast-backend --port P --db FILE` serves on 127.0.0.1:P
// until interrupted. Exit status: 0 after an interrupt, 1 when it cannot start (port taken, database unusable,
// a named file missing or malformed), 2 for a command line that cannot be run.

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "server/BackendContent.h"
#include "server/BackendServer.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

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
    app.add_option("--threads", settings.threads, "handler threads")->check(CLI::Range(1, 256));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (const auto refusal = CheckNamedFiles(settings, content->count() > 0, valueConfig->count() > 0)) {
        std::cerr << "tapblast-backend: " << *refusal << "\n";
        return 1;
    }
    tapblast::server::UsePackagedContent(settings);

    plat::Log::SetMainThread();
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
