#pragma once
// BackendSettings: everything the local backend can be told. The credentials' defaults are the ones the packaged
// SDK settings (assets/backend/TWConfig.json) carry, so the game and its embedded backend agree out of the box.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tapblast::server {

inline constexpr const char* kDefaultAppKey = "tapblast-local-app";
inline constexpr const char* kDefaultAppSecret = "tapblast-local-secret";

struct BackendSettings {
    // Address to listen on; only loopback addresses are accepted.
    std::string bindAddress = "127.0.0.1";
    int port = 0; // 0: an ephemeral port
    // The host whose registrable domain keys the cipher (what clients put in their serverUrl).
    std::string publicHost = "127.0.0.1";
    std::string dbPath = ":memory:";
    std::string appKey = kDefaultAppKey;
    std::string appSecret = kDefaultAppSecret;
    // JSON content (strategy fields, game configurations, login extensions, withdrawal options); empty: none.
    std::string contentPath;
    // The value configuration text served by the strategy and game-configuration calls; empty text when absent.
    std::string valueConfigPath;
    // Replies encrypted (the protocol); off makes every reply plain JSON (a misconfigured peer, for tests).
    bool encryptReplies = true;
    // Delay before each reply, in milliseconds (tests of the client's time-out); 0 in use.
    int replyDelayMs = 0;
    // Threads that run the handlers (the database work); connections hold none while they wait or send.
    int threads = 16;
    // A body above this is refused (413) after at most this much of it is read, whatever its transfer encoding.
    size_t maxBodyBytes = 1u << 20;
    // Requests on one connection before it closes, so waiting connections get their turn.
    size_t keepAliveMaxCount = 1000;
    // Time a kept-alive connection may stay silent between requests.
    int keepAliveTimeoutSeconds = 2;
    // Time a whole request (header lines and body) may take to arrive, however slowly its bytes come.
    int requestDeadlineMs = 5000;
    // Time one write of a reply may wait for the peer.
    int writeTimeoutSeconds = 5;
    // Open connections the server holds at once; past them a new one gets 503 and is closed (each costs a few
    // kilobytes and a file descriptor, no thread).
    int maxConnections = 20000;
    // Connections the system may queue before they are accepted.
    int listenBacklog = 512;
    // A single credit above maxCredit, or one that takes a balance above maxBalance, is refused.
    double maxCredit = 1e7;
    double maxBalance = 1e9;
    // A balance call repeated with the same request id and signature within this time gets the first answer.
    int64_t replayWindowSeconds = 86400;
    // Statistics: the largest "logs" text of one row, and the rows one device may add in a day.
    size_t maxStatRowBytes = 256u << 10;
    int64_t maxStatRowsPerDay = 5000;
    // Statistics rows are kept this long after they arrive, and at most this many (the newest); 0 keeps all.
    int64_t statKeepSeconds = 30 * 86400;
    int64_t maxStatRows = 20000;
    // Anti-fraud snapshots likewise; nothing reads them back, so no check counts over a longer window.
    int64_t antiCheatKeepSeconds = 30 * 86400;
    int64_t maxAntiCheatRows = 20000;
};

// Fills the content and value configuration paths that are still empty with the packaged ones under the assets
// folder (backend/content.json, backend/value_config.txt), where they exist.
void UsePackagedContent(BackendSettings& settings);

} // namespace tapblast::server
