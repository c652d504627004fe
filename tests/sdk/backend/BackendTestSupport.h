#pragma once
// Shared pieces of the backend client tests: a service client over the pipeline, the real local backend on an
// ephemeral loopback port, and a bounded pump of the main-thread queue while exchanges are under way.

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Random.h"
#include "sdk/backend/AccountToken.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/RequestPipeline.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TWRequestBase.h"
#include "sdk/backend/ports/fakes/FakeAttribution.h"
#include "sdk/backend/ports/fakes/FakeDeviceInfo.h"
#include "server/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace backend_test {

inline constexpr const char* kContent = R"({
  "strategies": {"TarnwickSdk": {"vid": "v7", "fields": [
      {"fkey": "reward_user", "fvalue": "1"}, {"fkey": "value_config", "fvalue": "$valueConfig"}]}},
  "gameConfigs": {"adHelp": {"enable": true}, "adThrottle": [1, 2]},
  "loginExtensions": {"welcome": "hi"},
  "withdrawLimits": {"CASH": [{"zhifufangshi": "paypal", "total": 0.1}]},
  "microWithdraw": [{"total": 0.1, "zhifufangshi": "paypal"}]
})";

// A service whose cipher is the payload cipher with the configured serverUrl's key, as every account-side
// service has. `tamper` changes the text after signing, the way a broken or hostile client would.
class TestNet final : public Tarnwick::TWRequestBase<TestNet> {
public:
    std::string Encrypt(const std::string& input) override {
        return Tarnwick::PayloadCipher::EntryData(tamper ? input + " " : input, "",
                                                  Tarnwick::PayloadCipher::EntryType::AES);
    }
    std::string Decrypt(const std::string& input) override {
        return Tarnwick::PayloadCipher::DecryptData(input, "", Tarnwick::PayloadCipher::EntryType::AES);
    }
    void Init(const std::string& url) {
        baseUrl = url;
        defaultHeaders["Content-Type"] = "text/plain; charset=utf-8";
        defaultHeaders["Authorization"] = tapblast::server::RequestDecoder::AuthorizationFor(
            tapblast::server::kDefaultAppKey, tapblast::server::kDefaultAppSecret);
    }
    bool tamper = false;
};

// Drains the main-thread queue until `done` holds or the bound is reached (real I/O is under way meanwhile).
inline bool PumpUntil(const std::function<bool()>& done, int maxRounds = 2000) {
    for (int i = 0; i < maxRounds; ++i) {
        plat::MainThreadQueue::Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::MainThreadQueue::Drain();
    return done();
}

// Waits for every exchange in flight to end and its completion to run.
inline void DrainAll() {
    PumpUntil([] { return plat::HttpClient::InFlight() == 0 && plat::MainThreadQueue::Pending() == 0; });
}

// A fresh process-wide state around each test: config, caches, ports, token, random script, pipeline settings.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        Tarnwick::PayloadCipher::ResetCaches();
        Tarnwick::RequestSettings::Reset();
        Tarnwick::AccountToken::Reset();
        plat::Reachability::Reset();
        plat::Random::Shared().Seed(42);
        device = std::make_shared<Tarnwick::FakeDeviceInfo>();
        attribution = std::make_shared<Tarnwick::FakeAttribution>();
        Tarnwick::DeviceInfo::Install(device);
        Tarnwick::Attribution::Install(attribution);
    }
    void TearDown() override {
        DrainAll();
        net.reset();
        // Closing the client's kept-alive connections first lets the server's workers end at once.
        plat::HttpClient::Shutdown();
        if (server) server->Stop();
        Tarnwick::TWConfig::Reset();
        Tarnwick::DeviceInfo::Reset();
        Tarnwick::Attribution::Reset();
        Tarnwick::AccountToken::Reset();
        Tarnwick::RequestSettings::Reset();
        plat::Reachability::Reset();
        plat::Random::ResetShared();
        plat::MainThreadQueue::Clear();
        plat::Log::Reset();
    }

    // Starts the local backend and points a TestNet (and the configured serverUrl) at it.
    void StartBackend(tapblast::server::BackendSettings settings = {}) {
        server = std::make_unique<tapblast::server::BackendServer>(settings);
        ASSERT_TRUE(server->Start());
        UseServerUrl(server->BaseUrl());
    }

    void UseServerUrl(const std::string& url) {
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->serverUrl = url;
        Tarnwick::TWConfig::SetInstance(config);
        net = std::make_unique<TestNet>();
        net->Init(url);
    }

    // Sends and waits for the one completion; answers its arguments.
    template <class R, class Data>
    std::pair<bool, R> Exchange(const Data& data, const std::string& path, const std::string& method = "POST") {
        int calls = 0;
        std::pair<bool, R> out{false, R{}};
        net->StartRequest<R>(
            data, path,
            [&](bool ok, R reply) {
                ++calls;
                out = {ok, std::move(reply)};
            },
            method, 10);
        EXPECT_TRUE(PumpUntil([&] { return calls > 0; })) << path;
        DrainAll();
        EXPECT_EQ(calls, 1) << path;
        return out;
    }

    std::shared_ptr<Tarnwick::FakeDeviceInfo> device;
    std::shared_ptr<Tarnwick::FakeAttribution> attribution;
    std::unique_ptr<tapblast::server::BackendServer> server;
    std::unique_ptr<TestNet> net;
};

} // namespace backend_test
