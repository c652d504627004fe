#pragma once
// AdNetworkSim: the engine of the three simulated ad networks (MaxSdk, BigoAdsSdk, NetMarvelSdk). It decides what
// each load and show does (fill or a failure code, the loaded ad's revenue, latencies, expiry, clicks, the reward
// before or after the close, a close without reward, a failed show), from a script of outcomes first and then from
// the network's own random stream ("ads.<name>" of plat::Random), so a seed makes a whole run reproducible.
//
// Timing runs on the engine's real-time clock (virtual when headless), so tests fast-forward through latencies.
// Each answer is delivered either on the main thread or on the network's callback thread, a real worker thread
// standing in for the Java thread of a phone SDK; the main thread waits while the worker runs the callback, so a
// receiver that hands the callback over through plat::MainThreadQueue sees it in the next drain, deterministically.
//
// Sections: 1. Settings  2. The network

#include "platform/vendor/VendorEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace plat {

class CallbackThread;

// ---- 1. Settings --------------------------------------------------------------------------------------------

// A closed range of numbers; a single number in a settings file gives min == max.
struct SimRange {
    double min = 0.0;
    double max = 0.0;
};

// A failure code with its message.
struct AdFailure {
    int code = 0;
    std::string message;
};

// One scripted load outcome.
struct AdLoadStep {
    bool fill = true;
    double revenue = 0.0;   // USD per impression
    std::string network;    // the filling network (MAX only; empty: drawn)
    AdFailure failure;      // when not filled
    double latencyMs = -1;  // negative: drawn
};

// One scripted show outcome.
struct AdShowStep {
    enum class Result { Reward, RewardAfterClose, NoReward, Fail };
    Result result = Result::Reward;
    int clicks = 0;
    AdFailure failure; // when the show fails
};

struct AdNetworkSimSettings {
    double fillRate = 0.9;                  // chance that a load fills
    SimRange revenue{0.001, 0.02};          // USD per impression of a filled ad
    SimRange loadLatencyMs{200, 1500};      // load request to its answer
    SimRange showLatencyMs{50, 300};        // show call to the impression (or the failure)
    SimRange durationMs{5000, 30000};       // impression to the close
    SimRange rewardAfterCloseMs{10, 300};   // close to a late reward
    double expirySeconds = 3600;            // a loaded ad is stale after this
    double rewardAfterCloseRate = 0.0;      // chance that the reward comes after the close
    double noRewardRate = 0.05;             // chance of a close without the reward (rewarded ads)
    double showFailRate = 0.02;             // chance that a show fails
    double clickRate = 0.05;                // chance per show of clicks
    int maxClicks = 3;                      // clicks of a clicked show: 1 to this
    double initLatencyMs = 100;             // SDK start to its start-up notice
    bool initFails = false;                 // the start-up notice never comes
    std::vector<AdFailure> loadFailures{{204, "No Fill"}};
    std::vector<AdFailure> showFailures{{-23, "Ad failed to display"}};
    std::vector<std::string> networks;      // the networks that fill (MAX reports one per ad)
    std::vector<AdLoadStep> scriptedLoads;  // answered first, in order
    std::vector<AdShowStep> scriptedShows;
};

// The settings of the three networks, as one settings file holds them.
struct AdSimSettings {
    AdNetworkSimSettings max;
    AdNetworkSimSettings bigo;
    AdNetworkSimSettings netmarvel;

    // Defaults with the names each network reports.
    static AdSimSettings Defaults();
    // From a settings file: an object with optional members "max", "bigo", "netmarvel", each an object with
    // "fillRate", "revenue", "loadLatencyMs", "showLatencyMs", "durationMs", "rewardAfterCloseMs" (a number or
    // [min, max]), "expirySeconds", "rewardAfterCloseRate", "noRewardRate", "showFailRate", "clickRate",
    // "maxClicks", "initLatencyMs", "initFails", "loadFailures" and "showFailures" ([{"code", "message"}]),
    // "networks" (texts) and "script" {"loads": [{"fill", "revenue", "network", "code", "message",
    // "latencyMs"}], "shows": [{"result": "reward" | "rewardAfterClose" | "noReward" | "fail", "clicks",
    // "code", "message"}]}. Unknown members are ignored; a bad member is named in `error` and the whole text
    // refused. Sizes and values are bounded.
    static std::optional<AdSimSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// ---- 2. The network -----------------------------------------------------------------------------------------

class AdNetworkSim {
public:
    enum class Thread { Main, Worker };

    // What a load answers.
    struct LoadAnswer {
        bool filled = false;
        uint64_t adId = 0;   // the ad, when filled
        double revenue = 0;  // USD per impression
        std::string network;
        AdFailure failure;
    };
    // The receivers of one show's events; an empty slot is skipped.
    struct ShowEvents {
        std::function<void()> impression;
        std::function<void(const AdFailure&)> failed;
        std::function<void()> clicked;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };

    explicit AdNetworkSim(std::string name);
    ~AdNetworkSim();
    AdNetworkSim(const AdNetworkSim&) = delete;
    AdNetworkSim& operator=(const AdNetworkSim&) = delete;

    const std::string& name() const { return m_name; }
    void Configure(AdNetworkSimSettings settings);
    const AdNetworkSimSettings& settings() const { return m_settings; }
    // Appends outcomes that are answered before any drawn one.
    void ScriptLoads(std::vector<AdLoadStep> steps);
    void ScriptShows(std::vector<AdShowStep> steps);

    // Starts a load; `answer` runs once, after the load latency, on `thread`.
    void Load(std::function<void(const LoadAnswer&)> answer, Thread thread);
    // A loaded ad that is neither shown nor expired.
    bool IsReady(uint64_t adId) const;
    bool IsExpired(uint64_t adId) const;
    double RevenueOf(uint64_t adId) const;
    // Shows a ready ad: after the show latency either `failed`, or `impression`, the clicks, and `rewarded`
    // (rewarded ads, unless the close comes without it) before or after `closed`. A show of an ad that is not
    // ready fails after the show latency.
    void Show(uint64_t adId, bool rewarded, ShowEvents events, Thread thread);
    // Forgets an ad (a destroyed ad object).
    void Drop(uint64_t adId);
    // Runs `action` after `delayMs` of real time on `thread` (the start-up notice, revenue notices).
    void After(double delayMs, Thread thread, std::function<void()> action);

    // The ad a simulated network shows now, for a front end to tell the player (a phone shows the ad itself):
    // the network and the real time (`Time::realtimeSinceStartup`) its close is due; nullopt when none shows.
    // Main thread only.
    struct OnScreen {
        std::string network;
        double closesAt = 0;
    };
    static std::optional<OnScreen> Showing();
    // How the last shown ad ended: "" until one ends, then "watched", "closed early" or "failed".
    static const std::string& LastEnd();
    // Forgets both (tests).
    static void ResetScreen();

    // True on this network's callback thread.
    bool OnCallbackThread() const;
    // Counters (tests, diagnostics).
    int loads() const { return m_loads; }
    int shows() const { return m_shows; }
    int pendingAnswers() const { return m_pending; }

private:
    double Draw(const SimRange& range);
    // Chances drawn from one stream, so that the low end of a draw is the ordinary path: a load fills when the draw
    // falls under the fill rate (Chance), a show fails, is clicked or pays late or not at all when it falls in the
    // top part of the range (Mishap). A script of 0s thus answers filled ads that show and pay as usual.
    bool Chance(double p);
    bool Mishap(double p);
    AdLoadStep NextLoad();
    AdShowStep NextShow(bool rewarded);
    void Deliver(Thread thread, std::function<void()> action);

    struct Ad {
        double revenue = 0;
        std::string network;
        double expiresAt = 0;
        bool shown = false;
    };

    std::string m_name;
    std::string m_stream;
    AdNetworkSimSettings m_settings;
    size_t m_nextScriptedLoad = 0;
    size_t m_nextScriptedShow = 0;
    uint64_t m_nextAdId = 1;
    std::unordered_map<uint64_t, Ad> m_ads;
    std::unique_ptr<CallbackThread> m_thread;
    std::shared_ptr<bool> m_alive;
    int m_loads = 0;
    int m_shows = 0;
    int m_pending = 0;
};

} // namespace plat
