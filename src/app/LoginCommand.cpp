/*
 * Runs one SDK start-up from the command line and prints the resulting user record as JSON.
 * RunLogin opens the preferences of the data directory, hands optional settings files to the
 * simulated vendors, settles on a server URL and then pumps a real-time engine until the SDK's
 * callback delivers the record or a time limit passes. Vendors, configuration and ports are
 * process-wide, so they are set up before SDK::Init and reset after the run. LoginCommand ties the
 * parsed options to that run, and UserRecordJson shapes the output.
 */
#include "app/LoginCommand.h"

#include "ads/AdStart.h"
#include "app/EmbeddedBackend.h"

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Prefs.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/AttributionSdk.h"
#include "platform/vendor/BigoAdsSdk.h"
#include "platform/vendor/MaxSdk.h"
#include "platform/vendor/NetMarvelSdk.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/PushService.h"
#include "rewards/ServerMgr.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/backend/UserInfo.h"
#include "sdk/device/AdHelpDialog.h"
#include "sdk/device/AntiCheat.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/FirebaseCloudMessagingAdapter.h"
#include "sdk/device/DevicePorts.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "server/BackendServer.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

namespace game {

namespace {

// Longest the command waits for the start-up: four login, four strategy and one configuration attempt of 10 s
// each against a server that accepts connections and never answers.
constexpr double kMaxSeconds = 120.0;
// Longest the command waits for the start-up's BI rows to be accepted (one request time-out and a margin).
constexpr double kMaxFlushSeconds = 12.0;

// An empty text means the option was not given: RunLogin then skips that settings file, and for
// the server falls back to the configured URL and after that to the embedded backend.
struct LoginOptions {
    std::string server;
    std::string attribution;
    std::string ads;
    std::string push;
};

// Keeps an absent text apart from an empty one: nullopt becomes JSON null, "" stays "".
Tarnwick::Json Text(const std::optional<std::string>& text) {
    return text ? Tarnwick::Json(*text) : Tarnwick::Json(nullptr);
}

// The SDK keeps process-wide state; a second run in the same process starts from nothing again.
void ForgetSdkState() {
    Tarnwick::ResetAdPorts();
    Tarnwick::ForgetAdState();
    Tarnwick::TWBase::Reset();
    Tarnwick::SDK::Reset();
    Tarnwick::PhoneInfoWrapper::Reset();
    Tarnwick::BIReporter::Reset();
    Tarnwick::AntiCheat::ResetStatics();
    Tarnwick::AdHelpDialog::Reset();
    Tarnwick::FirebaseCloudMessagingAdapter::ResetStatics();
    Tarnwick::Events::Reset();
    Tarnwick::PYXNet::ResetLogin();
    Tarnwick::TimeUtil::Reset();
    Tarnwick::TWConfig::Reset();
    Oriel::ServerMgr::Reset();
    // The preferences go last, so the store is still installed while the resets above run.
    plat::Prefs::Reset();
}

// Answers 0 when the record arrived without a login error, 2 when it arrived with one, and 1 when
// the set-up was refused or no record came in time. With status 2 the record is still printed, so
// a caller can read loginError from it.
int RunLogin(const LoginOptions& options) {
    const std::string dataDir = plat::Paths::PersistentDataPath();
    if (!plat::EnsureDirectory(dataDir)) {
        std::cerr << "tapblast login: cannot create the data directory " << dataDir << "\n";
        return 1;
    }
    plat::Paths::CheckDataFolderAccess(dataDir);
    auto prefs = plat::Prefs::OpenFile(dataDir + "/prefs.sqlite");
    if (!prefs) {
        std::cerr << "tapblast login: cannot open the preferences under " << dataDir << "\n";
        return 1;
    }
    // From here on the store is reached through Prefs; the local handle has been moved from and
    // must not be used again.
    plat::Prefs::Install(std::move(prefs));

    if (!options.attribution.empty()) {
        auto text = ReadNamedFile("tapblast login", "attribution settings", options.attribution, 1u << 20);
        if (!text) return 1;
        std::string error;
        auto settings = plat::AttributionSimSettings::FromJson(*text, &error);
        if (!settings) {
            std::cerr << "tapblast login: attribution settings " << options.attribution << " refused"
                      << (error.empty() ? "" : ": " + error) << "\n";
            return 1;
        }
        plat::AttributionSdk::Shared().Configure(*settings);
    }
    if (!options.ads.empty()) {
        auto text = plat::ReadFile(options.ads, 1u << 20);
        std::string error;
        // A file that cannot be read skips the parse and leaves `error` empty, so both cases end
        // in the same "refused" message, with a reason after it just when the parser gave one.
        auto settings = text ? plat::AdSimSettings::FromJson(*text, &error) : std::nullopt;
        if (!settings) {
            std::cerr << "tapblast login: ad network settings " << options.ads << " refused"
                      << (error.empty() ? "" : ": " + error) << "\n";
            return 1;
        }
        // The three networks share one settings file and are configured after it has parsed as a
        // whole, so a refused file changes none of them.
        plat::MaxSdk::Shared().network().Configure(settings->max);
        plat::BigoAdsSdk::Shared().network().Configure(settings->bigo);
        plat::NetMarvelSdk::Shared().network().Configure(settings->netmarvel);
    }

    if (!options.push.empty()) {
        auto text = plat::ReadFile(options.push, 1u << 20);
        std::string error;
        auto settings = text ? plat::PushSimSettings::FromJson(*text, &error) : std::nullopt;
        if (!settings) {
            std::cerr << "tapblast login: push settings " << options.push << " refused"
                      << (error.empty() ? "" : ": " + error) << "\n";
            return 1;
        }
        plat::PushService::Shared().Configure(*settings);
    }
    plat::InstallAndroidStandIns();

    plat::Engine engine(plat::EngineOptions::Realtime());
    // The changes go into a copy of the current configuration; SetInstance publishes it once the
    // server URL is final.
    auto config = std::make_shared<Tarnwick::TWConfig>(Tarnwick::TWConfig::Instance());
    std::unique_ptr<tapblast::server::BackendServer> backend;
    // --server wins over a URL already in the configuration, and the embedded backend starts just
    // when both are empty. Its address is asked for after the start has succeeded.
    if (!options.server.empty()) {
        config->serverUrl = options.server;
    } else if (config->serverUrl.empty()) {
        backend = StartEmbeddedBackend(dataDir, *config);
        if (!backend) {
            std::cerr << "tapblast login: the embedded backend could not start\n";
            return 1;
        }
        config->serverUrl = backend->BaseUrl();
    }
    Tarnwick::TWConfig::SetInstance(config);
    Tarnwick::InstallDevicePorts();
    Tarnwick::InstallAdPorts();

    // `line` is also the completion flag: it holds a value once the callback has run. The callback
    // captures both variables by reference, so they have to live in this scope, around the engine
    // runs below.
    std::optional<std::string> line;
    bool failed = false;
    Tarnwick::TWBase::AutoInit();
    Tarnwick::SDK::Init([&](Tarnwick::UserInfo& user) {
        // The record is turned into text while `user` is at hand, so printing it at the end does
        // not depend on SDK objects that ForgetSdkState has reset by then.
        line = UserRecordJson(user);
        failed = user.loginError.has_value();
    });
    const double start = plat::Clock::Source().MonotonicSeconds();
    // On a time-out `line` stays empty, which skips the flush below and leads to status 1 after
    // the same teardown.
    engine.RunRealtime(
        [&] { return line.has_value() || plat::Clock::Source().MonotonicSeconds() - start > kMaxSeconds; });
    // The rows of the start-up go out before the command ends; what does not is kept in the pending file.
    if (line) {
        auto reporter = Tarnwick::BIReporter::Get();
        reporter->FlushPendingBatch();
        // Counted afresh from here, so a login that took 100 s still leaves the flush its full 12
        // s.
        const double flushStart = plat::Clock::Source().MonotonicSeconds();
        engine.RunRealtime([&] {
            return reporter->InFlight() == 0 || plat::Clock::Source().MonotonicSeconds() - flushStart > kMaxFlushSeconds;
        });
        reporter->SavePendingFile();
    }

    // Reached with or without a record. The HTTP client is shut down before the embedded backend
    // it may be talking to is stopped; `backend` is null when a URL was given or configured.
    plat::HttpClient::Shutdown();
    plat::AttributionSdk::ResetShared();
    plat::PushService::ResetShared();
    plat::JavaBridge::ResetShared();
    if (backend) backend->Stop();
    ForgetSdkState();
    if (!line) {
        std::cerr << "tapblast login: the start-up did not complete\n";
        return 1;
    }
    std::cout << *line << std::endl;
    return failed ? 2 : 0;
}

} // namespace

std::string UserRecordJson(const Tarnwick::UserInfo& user) {
    using Tarnwick::Json;
    Json j = Json::object();
    j["uk"] = Text(user.uk);
    j["reward"] = user.reward();
    j["activeDays"] = user.activeDays;
    j["registerDays"] = user.registerDays;
    j["serverTimeStamp"] = user.serverTimeStamp();
    j["now"] = Text(user.now);
    j["country"] = Text(user.country);
    j["createTimeStamp"] = user.createTimeStamp();
    Json balances = Json::array();
    if (user.zhanghuyue)
        for (const auto& b : *user.zhanghuyue) {
            Json entry;
            Tarnwick::record_json::WriteValue(entry, b);
            balances.push_back(std::move(entry));
        }
    // An absent list prints as null and a present but empty one as [], whereas balanceInfos prints
    // as [] when it has no entries.
    j["zhanghuyue"] = user.zhanghuyue ? balances : Json(nullptr);
    Json values = Json::array();
    for (const auto& b : user.balanceInfos)
        values.push_back(Json{{"type", b.type}, {"id", b.id}, {"amount", b.amount}});
    j["balanceInfos"] = std::move(values);
    j["inviteCode"] = Text(user.inviteCode);
    j["loginError"] = Text(user.loginError);
    // Indent -1 keeps the object on one line. The replace handler turns invalid UTF-8 into U+FFFD;
    // the default handler would throw on such a text.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Command LoginCommand() {
    // Both lambdas share this object: the first binds the parser to its fields, the second reads
    // them after parsing. The parser keeps references to the fields, so they must outlive this
    // function, which the shared pointer ensures.
    auto options = std::make_shared<LoginOptions>();
    return Command{
        "login",
        "Start the SDK against the embedded backend (or --server URL) and print the user record as JSON",
        [options](CLI::App& sub) {
            sub.add_option("--server", options->server, "Backend base URL (default: the embedded local backend)");
            sub.add_option("--attribution", options->attribution,
                           "Settings file of the simulated attribution SDK (default: an organic install at once)");
            sub.add_option("--ads", options->ads,
                           "Settings file of the simulated ad networks (fill, revenue, timing, failures, scripts)");
            sub.add_option("--push", options->push,
                           "Settings file of the simulated push service (default: available, a token, no messages)");
        },
        [options](const GlobalOptions&) { return RunLogin(*options); },
    };
}

} // namespace game
