/*
 * Serves a real in-process backend over loopback HTTP and steps the headless engine, so that a
 * test can take the SDK from Init to its completion callback. SetUp clears the process-wide state,
 * makes an engine, fills the port slots and publishes a configuration. A test that needs a server
 * then calls StartBackend, which writes the address into that shared configuration, and Init after
 * it. Requests are handled on the HTTP server's threads while the test thread sets failures and
 * reads counts, so one mutex guards that data. Completions arrive inside Init or from the frames
 * that Pump steps, and TearDown lets open requests finish before it dismantles anything.
 */
#pragma once
// Shared pieces of the device and start-up tests: the real local backend behind a loopback HTTP front that counts
// requests by path and can fail the next few of one path, a fresh process-wide state around each test, and a
// bounded frame pump that lets real loopback I/O finish while the headless engine steps.

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/vendor/AttributionSdk.h"
#include "rewards/ServerMgr.h"
#include "rewards/ValueConfigText.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/RequestPipeline.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceFactsPort.h"
#include "sdk/backend/ports/DeviceInfoPort.h"
#include "sdk/device/AppsFlyerTrackerCallbacks.h"
#include "platform/vendor/JavaBridge.h"
#include "platform/vendor/PushService.h"
#include "sdk/device/AdHelpDialog.h"
#include "sdk/device/AntiCheat.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/FirebaseCloudMessagingAdapter.h"
#include "sdk/device/IOSPhoneInfo.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"
#include "sdk/device/ports/fakes/RecordingAnalytics.h"
#include "sdk/device/ports/fakes/RecordingSdkCalls.h"
#include "server/Backend.h"
#include "server/IncomingFromHttp.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace startup_test {

// Strategy fields of a cash user with every setting; "$valueConfig" is the served value configuration.
inline constexpr const char* kFullContent = R"({
  "strategies": {"TarnwickSdk": {"vid": "v-full", "fields": [
      {"fkey": "reward_user", "fvalue": "1"},
      {"fkey": "value_config", "fvalue": "$valueConfig"},
      {"fkey": "ltv_thresholds", "fvalue": "[0.5, 1.25]"},
      {"fkey": "ad_throttle", "fvalue": "{\"interval\":30}"},
      {"fkey": "ad_help", "fvalue": "{\"enable\":false}"}]}},
  "gameConfigs": {"adHelp": {"enable": false}}
})";

// The same user, but the strategy carries no value configuration (the game service still serves one).
inline constexpr const char* kNoValueConfigContent = R"({
  "strategies": {"TarnwickSdk": {"vid": "v-plain", "fields": [{"fkey": "reward_user", "fvalue": "0"}]}}
})";

// The real Backend behind an HTTP front of the test's own.
class LoopbackBackend {
public:
    explicit LoopbackBackend(tapblast::server::BackendSettings settings) : m_settings(std::move(settings)) {}
    // Destroying a std::thread that is still joinable ends the program, so the listener has to be
    // stopped and joined even when a test never calls Stop.
    ~LoopbackBackend() { Stop(); }

    // Returns false when the backend cannot be created or no port can be bound. BaseUrl names a
    // usable port only after this has succeeded.
    bool Start() {
        m_backend = tapblast::server::Backend::Create(m_settings);
        if (!m_backend) return false;
        m_http = std::make_unique<httplib::Server>();
        // Runs on the HTTP server's own threads and uses `this`, so the object must outlive the
        // server. Stop sees to that by joining the listener before the server is destroyed.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                // Counted before any failure is chosen, so refused requests count too: after
                // FailNext(path, 2), a client that succeeds on its third try shows 3.
                ++m_counts[req.path];
                auto it = m_failures.find(req.path);
                if (it != m_failures.end() && it->second > 0) {
                    --it->second;
                    res.status = 503;
                    res.set_content("", "text/plain");
                    return;
                }
            }
            namespace P = Tarnwick::Protocol;
            // The lock is not held here, so a slow backend call does not block the test thread in
            // Requests or FailNext.
            auto reply = m_backend->Handle(tapblast::server::IncomingFromHttp(req));
            {
                std::lock_guard<std::mutex> guard(m_lock);
                auto lost = m_lostReplies.find(req.path);
                if (lost != m_lostReplies.end() && lost->second > 0) {
                    // Handled and stored, but the reply never reaches the client.
                    --lost->second;
                    res.status = 504;
                    res.set_content("", "text/plain");
                    return;
                }
            }
            // The function is copied under the lock and called outside it, so RewriteLogin may
            // replace the original while a reply is being edited.
            std::function<void(Tarnwick::Json&)> rewrite;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                rewrite = m_rewriteLogin;
            }
            if (rewrite && req.path == P::kPathLogin && reply.status == 200) {
                // The reply as a misbehaving backend would send it: decrypted, edited, encrypted again.
                auto j = Tarnwick::Json::parse(Tarnwick::PayloadCipher::DecryptData(
                                                   reply.body, BaseUrl(), Tarnwick::PayloadCipher::EntryType::AES),
                                               nullptr, false);
                // The parse above is told not to throw: unreadable text gives a discarded value,
                // which is not an object, and the edit is then skipped.
                if (j.is_object() && j["data"].is_object()) rewrite(j["data"]);
                // The client expects an encrypted body, so the edited JSON has to go back through
                // the backend's own cipher.
                reply.body = m_backend->Decoder().Encrypt(j.dump());
            }
            res.status = reply.status;
            res.set_content(reply.body, "text/plain; charset=utf-8");
        };
        // One handler takes every path for both methods, so no GET or POST escapes the counting
        // and the planned failures.
        m_http->Get(".*", handler);
        m_http->Post(".*", handler);
        // The system picks a free port, so test programs running side by side do not collide. The
        // address is therefore known only from here on.
        m_port = m_http->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
        // The thread gets the server's plain address and not the owning member. It stays valid
        // because Stop resets the member only after the join.
        httplib::Server* raw = m_http.get();
        m_thread = std::thread([raw] { raw->listen_after_bind(); });
        // The new thread needs a moment to enter its loop. This polls up to 5000 times, 1 ms
        // apart, so it gives up after roughly 5 seconds.
        for (int i = 0; i < 5000 && !m_http->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    // May be called repeatedly: once the server is gone it returns at once, which is how a test's
    // own Stop, TearDown and the destructor get along. The order matters, since stopping lets the
    // listener return, the join waits for that, and only then is the server freed. The port number
    // and the counts remain readable.
    void Stop() {
        if (!m_http) return;
        m_http->stop();
        if (m_thread.joinable()) m_thread.join();
        m_http.reset();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The next `times` requests to `path` answer HTTP 503 without reaching the backend.
    void FailNext(const std::string& path, int times) {
        // Sets the number left and does not add to it: a second call replaces what remained of the
        // first, and 0 cancels it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_failures[path] = times;
    }
    // The next `times` requests to `path` reach the backend, but their replies are replaced by HTTP 504.
    void LoseNextReplies(const std::string& path, int times) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lostReplies[path] = times;
    }
    // Edits the data of every successful login reply.
    void RewriteLogin(std::function<void(Tarnwick::Json&)> rewrite) {
        // Stays in force for all later logins until it is replaced; an empty function turns the
        // editing off.
        std::lock_guard<std::mutex> guard(m_lock);
        m_rewriteLogin = std::move(rewrite);
    }
    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> guard(m_lock);
        // A lookup that adds nothing: a path that was never requested answers 0.
        auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }

private:
    tapblast::server::BackendSettings m_settings;
    std::unique_ptr<tapblast::server::Backend> m_backend;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
    // Mutable so that the const Requests can lock it too.
    mutable std::mutex m_lock;
    // Keyed by the request path without its query string, so a URL with parameters counts under
    // its plain path.
    std::map<std::string, int> m_counts, m_failures, m_lostReplies;
    std::function<void(Tarnwick::Json&)> m_rewriteLogin;
};

// Every process-wide piece of the SDK and its platform, back to a fresh start (also "a new process" within one
// test, where the preferences and the backend stay).
inline void ResetSdkProcess() {
    // The sources of background answers go before the main-thread queue is cleared. The other way
    // round, an answer posted in between could stay queued and run in the next start. Process-wide
    // state added to the SDK needs its reset in this function as well, or one test's values reach
    // the next.
    plat::HttpClient::Shutdown();
    plat::AttributionSdk::ResetShared();
    plat::MainThreadQueue::Clear();
    plat::Engine::Reset();
    Tarnwick::TWBase::Reset();
    Tarnwick::SDK::Reset();
    Tarnwick::PhoneInfoWrapper::Reset();
    Tarnwick::BIReporter::Dispose();
    Tarnwick::AntiCheat::ResetStatics();
    Tarnwick::AdHelpDialog::Reset();
    Tarnwick::FirebaseCloudMessagingAdapter::ResetStatics();
    plat::PushService::ResetShared();
    plat::JavaBridge::ResetShared();
    Tarnwick::AppsFlyerTrackerCallbacks::ResetStatics();
    Tarnwick::IOSPhoneInfo::ResetStatics();
    Tarnwick::Events::Reset();
    Tarnwick::TimeUtil::Reset();
    Tarnwick::PYXNet::ResetLogin();
    Tarnwick::PayloadCipher::ResetCaches();
    Tarnwick::RequestSettings::Reset();
    Oriel::ServerMgr::Reset();
    plat::Reachability::Reset();
}

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Prefs::Reset();
        // A fixed seed makes the generated ids the same from run to run.
        plat::Random::Shared().Seed(42);
        // Comes before the new engine and the ports, so that it clears only what an earlier test
        // left behind.
        ResetSdkProcess();
        engine = std::make_unique<plat::Engine>();
        InstallPorts();
        config = std::make_shared<Tarnwick::TWConfig>();
        // Key and secret are the backend's own defaults, so both sides agree without further
        // set-up. An empty `appKey` selects the attribution-only start.
        config->appKey = tapblast::server::kDefaultAppKey;
        config->appSecret = tapblast::server::kDefaultAppSecret;
        config->afDevKey = "sim-dev-key";
        config->afAppId = "tapblast.test";
        config->enableLocalValue = true;
        // The SDK works on this same object, not on a copy: the server address that StartBackend
        // sets later, and a test's own changes, reach it through the pointer.
        Tarnwick::TWConfig::SetInstance(config);
    }
    void TearDown() override {
        // Replies still under way are given up to 2000 frames to arrive while the engine and the
        // variables their callbacks use exist.
        Pump([] { return plat::HttpClient::InFlight() == 0; }, 2000);
        ResetSdkProcess();
        engine.reset();
        // Tests that need no server never make one.
        if (backend) backend->Stop();
        Tarnwick::TWConfig::Reset();
        // The slots are process-wide, so the ports and fakes of this test are taken out before the
        // next one.
        Tarnwick::DeviceInfo::Reset();
        Tarnwick::Attribution::Reset();
        Tarnwick::DeviceFactsSlot::Reset();
        Tarnwick::AnalyticsSlot::Reset();
        Tarnwick::BIReporterSlot::Reset();
        Tarnwick::AdStartSlot::Reset();
        Tarnwick::AntiCheatSlot::Reset();
        Tarnwick::AdHelpDialogSlot::Reset();
        Tarnwick::PushAdapterSlot::Reset();
        Tarnwick::AdActivitySlot::Reset();
        Tarnwick::BIReporter::Reset();
        plat::Random::ResetShared();
        plat::Prefs::Reset();
        plat::Log::Reset();
    }

    void InstallPorts() {
        // The device ports are the real ones; the slots below get recording fakes. Every caller
        // runs this after ResetSdkProcess.
        Tarnwick::PhoneInfoWrapper::InstallPorts();
        analytics = std::make_shared<Tarnwick::RecordingAnalytics>();
        // One journal is shared by the five fakes below, so a test can compare the order of calls
        // made to different parts. Journal and analytics are new each time, so after a relaunch
        // they hold only that launch's entries.
        journal = std::make_shared<Tarnwick::CallJournal>();
        Tarnwick::AnalyticsSlot::Install(analytics);
        Tarnwick::BIReporterSlot::Install(std::make_shared<Tarnwick::RecordingBIReporter>(journal));
        Tarnwick::AdStartSlot::Install(std::make_shared<Tarnwick::RecordingAdStart>(journal));
        Tarnwick::AntiCheatSlot::Install(std::make_shared<Tarnwick::RecordingAntiCheat>(journal));
        Tarnwick::AdHelpDialogSlot::Install(std::make_shared<Tarnwick::RecordingAdHelpDialog>(journal));
        Tarnwick::PushAdapterSlot::Install(std::make_shared<Tarnwick::RecordingPushAdapter>(journal));
    }

    // Starts the real backend with `content` and the value configuration of the rewards fixture.
    void StartBackend(const char* content = kFullContent, bool serveValueConfig = true) {
        tapblast::server::BackendSettings settings;
        // The database lies in this test's own temporary folder: accounts outlast a relaunch
        // within the test but do not reach another test.
        settings.dbPath = dir.File("backend.sqlite");
        const std::string contentPath = dir.File("content.json");
        // A failed assertion returns from this helper only, and the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(plat::WriteFileAtomic(contentPath, content));
        settings.contentPath = contentPath;
        // When this is skipped the path stays unset, and neither the strategy nor the game service
        // has a value configuration to offer.
        if (serveValueConfig) {
            const auto authored =
                nlohmann::ordered_json::parse(testing_support::ReadFixture("rewards/value_config.json"));
            const auto text = Oriel::ValueConfigText::Encode(authored);
            ASSERT_TRUE(text.has_value());
            settings.valueConfigPath = dir.File("value_config.txt");
            ASSERT_TRUE(plat::WriteFileAtomic(settings.valueConfigPath, *text));
        }
        backend = std::make_unique<LoopbackBackend>(settings);
        ASSERT_TRUE(backend->Start());
        // Possible only now, because the port is chosen during Start. Init must therefore come
        // after this call.
        config->serverUrl = backend->BaseUrl();
    }

    // Steps frames until `done` holds or `maxFrames` have run, giving loopback I/O real time between frames.
    bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before each frame, so a condition that already holds costs no frame at all.
            if (done()) return true;
            engine->Tick();
            // The pause is skipped only when no request is open and queued work is waiting. An
            // idle wait over the default 3000 frames thus sleeps at least 3000 x 0.5 ms, or 1.5
            // seconds.
            if (plat::HttpClient::InFlight() > 0 || plat::MainThreadQueue::Pending() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The last frame may have fulfilled the condition after its check.
        return done();
    }

    // SDK::Init, recording each completion.
    void Init() {
        Tarnwick::SDK::Init([this](Tarnwick::UserInfo& user) {
            // Counted and not just flagged, so that a second completion would show.
            ++completions;
            record = user;
        });
    }
    bool RunToCompletion(int maxFrames = 3000) {
        // Also waits until no request is open, so the backend's counts have settled when a test
        // reads them. A count left from an earlier launch would end the wait too early, so it must
        // be set back to 0 first.
        return Pump([this] { return completions > 0 && plat::HttpClient::InFlight() == 0; }, maxFrames);
    }

    // Members are destroyed in reverse order, so the folder outlives the backend whose database
    // lies in it.
    testing_support::TempDir dir;
    testing_support::ScopedDataFolder data;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<Tarnwick::TWConfig> config;
    std::shared_ptr<Tarnwick::RecordingAnalytics> analytics;
    std::shared_ptr<Tarnwick::CallJournal> journal;
    std::unique_ptr<LoopbackBackend> backend;
    int completions = 0;
    Tarnwick::UserInfo record;
};

} // namespace startup_test
