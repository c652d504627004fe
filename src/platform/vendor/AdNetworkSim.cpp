#include "platform/vendor/AdNetworkSim.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/vendor/CallbackThread.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

using nlohmann::json;

constexpr size_t kMaxList = 10000;       // entries of one list in a settings file
constexpr double kMaxMs = 3600.0 * 1000; // an hour
constexpr size_t kMaxText = 256;

struct Reader {
    std::string* error;
    std::string where;
    bool ok = true;

    bool Fail(const std::string& member, const std::string& why) {
        if (ok && error) *error = where + member + ": " + why;
        ok = false;
        return false;
    }
    bool Number(const json& j, const char* key, double lo, double hi, double& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return Fail(key, "not a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) return Fail(key, "out of range");
        out = v;
        return true;
    }
    bool Int(const json& j, const char* key, int lo, int hi, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number_integer()) return Fail(key, "not a whole number");
        const auto v = it->get<int64_t>();
        if (v < lo || v > hi) return Fail(key, "out of range");
        out = static_cast<int>(v);
        return true;
    }
    bool Flag(const json& j, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return Fail(key, "not a flag");
        out = it->get<bool>();
        return true;
    }
    bool Text(const json& j, const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText)
            return Fail(key, "not a short text");
        out = it->get<std::string>();
        return true;
    }
    bool Range(const json& j, const char* key, double lo, double hi, SimRange& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        auto in = [&](const json& v, double& d) {
            if (!v.is_number()) return false;
            d = v.get<double>();
            return std::isfinite(d) && d >= lo && d <= hi;
        };
        SimRange r;
        if (it->is_number()) {
            if (!in(*it, r.min)) return Fail(key, "out of range");
            r.max = r.min;
        } else if (it->is_array() && it->size() == 2) {
            if (!in((*it)[0], r.min) || !in((*it)[1], r.max) || r.min > r.max)
                return Fail(key, "not an ordered pair in range");
        } else {
            return Fail(key, "neither a number nor [min, max]");
        }
        out = r;
        return true;
    }
    bool Failures(const json& j, const char* key, std::vector<AdFailure>& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_array() || it->size() > kMaxList) return Fail(key, "not a list");
        std::vector<AdFailure> list;
        for (const auto& e : *it) {
            if (!e.is_object()) return Fail(key, "an entry is not an object");
            AdFailure f;
            if (!Int(e, "code", -1000000, 1000000, f.code) || !Text(e, "message", f.message)) return false;
            list.push_back(std::move(f));
        }
        out = std::move(list);
        return true;
    }
};

bool ReadNetwork(const json& j, Reader& r, AdNetworkSimSettings& s) {
    if (!j.is_object()) return r.Fail("", "not an object");
    r.Number(j, "fillRate", 0, 1, s.fillRate);
    r.Range(j, "revenue", 0, 1000, s.revenue);
    r.Range(j, "loadLatencyMs", 0, kMaxMs, s.loadLatencyMs);
    r.Range(j, "showLatencyMs", 0, kMaxMs, s.showLatencyMs);
    r.Range(j, "durationMs", 0, kMaxMs, s.durationMs);
    r.Range(j, "rewardAfterCloseMs", 0, kMaxMs, s.rewardAfterCloseMs);
    r.Number(j, "expirySeconds", 0, 86400.0 * 30, s.expirySeconds);
    r.Number(j, "rewardAfterCloseRate", 0, 1, s.rewardAfterCloseRate);
    r.Number(j, "noRewardRate", 0, 1, s.noRewardRate);
    r.Number(j, "showFailRate", 0, 1, s.showFailRate);
    r.Number(j, "clickRate", 0, 1, s.clickRate);
    r.Int(j, "maxClicks", 1, 100, s.maxClicks);
    r.Number(j, "initLatencyMs", 0, kMaxMs, s.initLatencyMs);
    r.Flag(j, "initFails", s.initFails);
    r.Failures(j, "loadFailures", s.loadFailures);
    r.Failures(j, "showFailures", s.showFailures);
    if (auto it = j.find("networks"); it != j.end()) {
        if (!it->is_array() || it->size() > kMaxList) return r.Fail("networks", "not a list");
        std::vector<std::string> names;
        for (const auto& e : *it) {
            if (!e.is_string() || e.get_ref<const std::string&>().empty() ||
                e.get_ref<const std::string&>().size() > kMaxText)
                return r.Fail("networks", "an entry is not a short text");
            names.push_back(e.get<std::string>());
        }
        s.networks = std::move(names);
    }
    if (auto it = j.find("script"); it != j.end()) {
        if (!it->is_object()) return r.Fail("script", "not an object");
        if (auto loads = it->find("loads"); loads != it->end()) {
            if (!loads->is_array() || loads->size() > kMaxList) return r.Fail("script.loads", "not a list");
            for (const auto& e : *loads) {
                if (!e.is_object()) return r.Fail("script.loads", "an entry is not an object");
                AdLoadStep step;
                r.Flag(e, "fill", step.fill);
                r.Number(e, "revenue", 0, 1000, step.revenue);
                r.Text(e, "network", step.network);
                r.Int(e, "code", -1000000, 1000000, step.failure.code);
                r.Text(e, "message", step.failure.message);
                r.Number(e, "latencyMs", 0, kMaxMs, step.latencyMs);
                s.scriptedLoads.push_back(std::move(step));
            }
        }
        if (auto shows = it->find("shows"); shows != it->end()) {
            if (!shows->is_array() || shows->size() > kMaxList) return r.Fail("script.shows", "not a list");
            for (const auto& e : *shows) {
                if (!e.is_object()) return r.Fail("script.shows", "an entry is not an object");
                AdShowStep step;
                std::string result = "reward";
                r.Text(e, "result", result);
                if (result == "reward")
                    step.result = AdShowStep::Result::Reward;
                else if (result == "rewardAfterClose")
                    step.result = AdShowStep::Result::RewardAfterClose;
                else if (result == "noReward")
                    step.result = AdShowStep::Result::NoReward;
                else if (result == "fail")
                    step.result = AdShowStep::Result::Fail;
                else
                    r.Fail("script.shows.result", "unknown value");
                r.Int(e, "clicks", 0, 100, step.clicks);
                r.Int(e, "code", -1000000, 1000000, step.failure.code);
                r.Text(e, "message", step.failure.message);
                s.scriptedShows.push_back(std::move(step));
            }
        }
    }
    return r.ok;
}

Routine DelayThen(double seconds, std::function<void()> action) {
    co_await WaitForSecondsRealtime(static_cast<float>(seconds));
    action();
}

std::optional<AdNetworkSim::OnScreen>& ScreenNow() {
    static std::optional<AdNetworkSim::OnScreen> now;
    return now;
}

std::string& ScreenEnd() {
    static std::string end;
    return end;
}

// Marks on the main thread what the player sees of one show: the ad from `showAt` seconds for `seconds` (none
// when the show fails), then how it ended.
void TrackShow(const std::string& network, double showAt, double seconds, std::string end) {
    auto& scheduler = Engine::Current().scheduler();
    if (end == "failed") {
        scheduler.Start(DelayThen(showAt, [] { ScreenEnd() = "failed"; }), nullptr);
        return;
    }
    scheduler.Start(DelayThen(showAt,
                              [network, seconds] {
                                  ScreenNow() = AdNetworkSim::OnScreen{network, Time::realtimeSinceStartup() + seconds};
                                  ScreenEnd().clear();
                              }),
                    nullptr);
    scheduler.Start(DelayThen(showAt + seconds,
                              [end = std::move(end)] {
                                  ScreenNow().reset();
                                  ScreenEnd() = end;
                              }),
                    nullptr);
}

} // namespace

// ---- Settings -----------------------------------------------------------------------------------------------

AdSimSettings AdSimSettings::Defaults() {
    AdSimSettings s;
    s.max.networks = {"AppLovin", "Mintegral", "Google AdMob", "Unity Ads"};
    s.max.showFailures = {{-4205, "Ad display failed"}};
    s.max.loadFailures = {{204, "No Fill"}, {-1009, "No Network"}};
    s.bigo.networks = {"bigo_native"};
    s.bigo.loadFailures = {{1001, "no fill"}, {1003, "timeout"}};
    s.bigo.showFailures = {{2001, "render failed"}};
    s.netmarvel.networks = {"nm_native"};
    s.netmarvel.loadFailures = {{3001, "no ad"}, {3002, "network error"}};
    s.netmarvel.showFailures = {{3101, "show error"}};
    return s;
}

std::optional<AdSimSettings> AdSimSettings::FromJson(std::string_view text, std::string* error) {
    const auto j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    AdSimSettings s = Defaults();
    const std::pair<const char*, AdNetworkSimSettings*> members[] = {
        {"max", &s.max}, {"bigo", &s.bigo}, {"netmarvel", &s.netmarvel}};
    for (const auto& [key, target] : members) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        Reader r{error, std::string(key) + "."};
        if (!ReadNetwork(*it, r, *target)) return std::nullopt;
    }
    return s;
}

// ---- The network --------------------------------------------------------------------------------------------

AdNetworkSim::AdNetworkSim(std::string name)
    : m_name(std::move(name)), m_stream("ads." + m_name), m_thread(std::make_unique<CallbackThread>()),
      m_alive(std::make_shared<bool>(true)) {}

AdNetworkSim::~AdNetworkSim() {
    *m_alive = false;
}

void AdNetworkSim::Configure(AdNetworkSimSettings settings) {
    m_settings = std::move(settings);
    m_nextScriptedLoad = 0;
    m_nextScriptedShow = 0;
}

void AdNetworkSim::ScriptLoads(std::vector<AdLoadStep> steps) {
    for (auto& s : steps) m_settings.scriptedLoads.push_back(std::move(s));
}

void AdNetworkSim::ScriptShows(std::vector<AdShowStep> steps) {
    for (auto& s : steps) m_settings.scriptedShows.push_back(std::move(s));
}

double AdNetworkSim::Draw(const SimRange& range) {
    if (range.max <= range.min) return range.min;
    return Random::Shared().Stream(m_stream).Range(static_cast<float>(range.min), static_cast<float>(range.max));
}

bool AdNetworkSim::Chance(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return Random::Shared().Stream(m_stream).Value() < static_cast<float>(p);
}

bool AdNetworkSim::Mishap(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return Random::Shared().Stream(m_stream).Value() > static_cast<float>(1.0 - p);
}

AdLoadStep AdNetworkSim::NextLoad() {
    if (m_nextScriptedLoad < m_settings.scriptedLoads.size()) return m_settings.scriptedLoads[m_nextScriptedLoad++];
    AdLoadStep step;
    step.fill = Chance(m_settings.fillRate);
    if (step.fill) {
        step.revenue = Draw(m_settings.revenue);
    } else if (!m_settings.loadFailures.empty()) {
        const int n = static_cast<int>(m_settings.loadFailures.size());
        step.failure = m_settings.loadFailures[Random::Shared().Stream(m_stream).Range(0, n)];
    }
    return step;
}

AdShowStep AdNetworkSim::NextShow(bool rewarded) {
    if (m_nextScriptedShow < m_settings.scriptedShows.size()) return m_settings.scriptedShows[m_nextScriptedShow++];
    AdShowStep step;
    if (Mishap(m_settings.showFailRate)) {
        step.result = AdShowStep::Result::Fail;
        if (!m_settings.showFailures.empty()) {
            const int n = static_cast<int>(m_settings.showFailures.size());
            step.failure = m_settings.showFailures[Random::Shared().Stream(m_stream).Range(0, n)];
        }
        return step;
    }
    if (Mishap(m_settings.clickRate)) step.clicks = Random::Shared().Stream(m_stream).Range(1, m_settings.maxClicks + 1);
    if (rewarded && Mishap(m_settings.noRewardRate))
        step.result = AdShowStep::Result::NoReward;
    else if (rewarded && Mishap(m_settings.rewardAfterCloseRate))
        step.result = AdShowStep::Result::RewardAfterClose;
    return step;
}

void AdNetworkSim::Deliver(Thread thread, std::function<void()> action) {
    if (thread == Thread::Worker)
        m_thread->Run(std::move(action));
    else
        action();
}

void AdNetworkSim::After(double delayMs, Thread thread, std::function<void()> action) {
    ++m_pending;
    std::weak_ptr<bool> alive = m_alive;
    auto run = [this, alive, thread, action = std::move(action)]() mutable {
        auto lock = alive.lock();
        if (!lock || !*lock) return;
        --m_pending;
        Deliver(thread, std::move(action));
    };
    Engine::Current().scheduler().Start(DelayThen(std::max(0.0, delayMs) / 1000.0, std::move(run)), nullptr);
}

void AdNetworkSim::Load(std::function<void(const LoadAnswer&)> answer, Thread thread) {
    ++m_loads;
    AdLoadStep step = NextLoad();
    const double latency = step.latencyMs >= 0 ? step.latencyMs : Draw(m_settings.loadLatencyMs);
    LoadAnswer result;
    result.filled = step.fill;
    if (step.fill) {
        result.adId = m_nextAdId++;
        result.revenue = step.revenue;
        result.network = step.network;
        if (result.network.empty() && !m_settings.networks.empty()) {
            const int n = static_cast<int>(m_settings.networks.size());
            result.network = m_settings.networks[Random::Shared().Stream(m_stream).Range(0, n)];
        }
    } else {
        result.failure = step.failure;
    }
    After(latency, thread, [this, result, answer = std::move(answer)] {
        if (result.filled) {
            // The ad exists from its answer on; its expiry counts from then.
            Ad ad;
            ad.revenue = result.revenue;
            ad.network = result.network;
            ad.expiresAt = Time::realtimeSinceStartup() + m_settings.expirySeconds;
            m_ads[result.adId] = ad;
        }
        if (answer) answer(result);
    });
}

bool AdNetworkSim::IsReady(uint64_t adId) const {
    auto it = m_ads.find(adId);
    return it != m_ads.end() && !it->second.shown && Time::realtimeSinceStartup() < it->second.expiresAt;
}

bool AdNetworkSim::IsExpired(uint64_t adId) const {
    auto it = m_ads.find(adId);
    return it == m_ads.end() || Time::realtimeSinceStartup() >= it->second.expiresAt;
}

double AdNetworkSim::RevenueOf(uint64_t adId) const {
    auto it = m_ads.find(adId);
    return it == m_ads.end() ? 0.0 : it->second.revenue;
}

void AdNetworkSim::Drop(uint64_t adId) {
    m_ads.erase(adId);
}

void AdNetworkSim::Show(uint64_t adId, bool rewarded, ShowEvents events, Thread thread) {
    ++m_shows;
    const double latency = Draw(m_settings.showLatencyMs);
    auto ev = std::make_shared<ShowEvents>(std::move(events));
    if (!IsReady(adId)) {
        AdFailure failure{-1, "the ad is not ready"};
        if (!m_settings.showFailures.empty()) failure.code = m_settings.showFailures.front().code;
        TrackShow(m_name, latency / 1000.0, 0.0, "failed");
        After(latency, thread, [ev, failure] {
            if (ev->failed) ev->failed(failure);
        });
        return;
    }
    m_ads[adId].shown = true;
    const AdShowStep step = NextShow(rewarded);
    if (step.result == AdShowStep::Result::Fail) {
        TrackShow(m_name, latency / 1000.0, 0.0, "failed");
        After(latency, thread, [ev, failure = step.failure] {
            if (ev->failed) ev->failed(failure);
        });
        return;
    }
    const double duration = Draw(m_settings.durationMs);
    TrackShow(m_name, latency / 1000.0, duration / 1000.0,
              rewarded && step.result == AdShowStep::Result::NoReward ? "closed early" : "watched");
    After(latency, thread, [ev] {
        if (ev->impression) ev->impression();
    });
    for (int i = 0; i < step.clicks; ++i) {
        const double at = latency + duration * (i + 1) / (step.clicks + 1);
        After(at, thread, [ev] {
            if (ev->clicked) ev->clicked();
        });
    }
    const double closeAt = latency + duration;
    if (rewarded && step.result == AdShowStep::Result::Reward) {
        After(closeAt, thread, [ev] {
            if (ev->rewarded) ev->rewarded();
        });
    }
    After(closeAt, thread, [ev] {
        if (ev->closed) ev->closed();
    });
    if (rewarded && step.result == AdShowStep::Result::RewardAfterClose) {
        After(closeAt + Draw(m_settings.rewardAfterCloseMs), thread, [ev] {
            if (ev->rewarded) ev->rewarded();
        });
    }
}

std::optional<AdNetworkSim::OnScreen> AdNetworkSim::Showing() { return ScreenNow(); }

const std::string& AdNetworkSim::LastEnd() { return ScreenEnd(); }

void AdNetworkSim::ResetScreen() {
    ScreenNow().reset();
    ScreenEnd().clear();
}

bool AdNetworkSim::OnCallbackThread() const {
    return m_thread->IsCurrent();
}

} // namespace plat
