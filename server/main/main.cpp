// tapblast-backend: the local backend on its own. `tapblast-backend --port P --db FILE` serves on 127.0.0.1:P
// until interrupted.

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "server/BackendServer.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop.store(true);
}
} // namespace

int main(int argc, char** argv) {
    tapblast::server::BackendSettings settings;
    CLI::App app{"tapblast-backend: the game's backend services on a loopback address"};
    app.add_option("--port", settings.port, "TCP port (0: an ephemeral one)")->check(CLI::Range(0, 65535));
    app.add_option("--db", settings.dbPath, "SQLite database file")->required();
    app.add_option("--bind", settings.bindAddress, "loopback address to listen on");
    app.add_option("--host", settings.publicHost, "host name clients use (keys the payload cipher)");
    app.add_option("--content", settings.contentPath, "JSON content file (strategies, configurations)");
    app.add_option("--value-config", settings.valueConfigPath, "value configuration text file");
    app.add_option("--app-key", settings.appKey, "application key clients authenticate with");
    app.add_option("--app-secret", settings.appSecret, "application secret clients authenticate with");
    app.add_option("--threads", settings.threads, "handler threads")->check(CLI::Range(1, 256));
    CLI11_PARSE(app, argc, argv);
    tapblast::server::UsePackagedContent(settings);

    plat::Log::SetMainThread();
    tapblast::server::BackendServer server(settings);
    if (!server.Start()) {
        std::cerr << "tapblast-backend: could not start\n";
        return 1;
    }
    std::cout << server.BaseUrl() << std::endl;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop.load() && server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
