#include "sdk/backend/Timer.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <exception>

namespace Tarnwick {

namespace {

// The frame hook: runs the manager with the frame's scaled and unscaled steps. It asks for every frame only while
// a timer runs, so a headless engine may still skip idle frames.
class TimerManagerHost final : public plat::Behaviour {
public:
    void Update() override { TimerManager::Instance().Tick(plat::Time::deltaTime(), plat::Time::unscaledDeltaTime()); }
    bool NeedsEveryFrame() const override {
        for (const auto& timer : TimerManager::Instance().timers)
            if (timer->running) return true;
        return false;
    }
};

plat::Ref<TimerManagerHost>& Host() {
    static plat::Ref<TimerManagerHost> host;
    return host;
}

} // namespace

void TimerManager::AttachToEngine() {
    if (plat::Engine::CurrentOrNull() == nullptr || Host()) return;
    plat::GameObject* object = plat::GameObject::Create(kObjectName);
    plat::DontDestroyOnLoad(object);
    Host() = object->AddComponent<TimerManagerHost>();
}

std::shared_ptr<Timer> Timer::Create(float duration, int repeat, std::function<void()> action, bool unscale) {
    if (!action) plat::Log::Write(plat::LogType::Assert, kNoActionMessage);
    std::shared_ptr<Timer> timer(new Timer());
    timer->duration = duration;
    timer->repeat = repeat;
    timer->action = std::move(action);
    timer->unscale = unscale;
    TimerManager::AttachToEngine();
    TimerManager::Instance().AddTimer(timer);
    return timer;
}

void Timer::Reset(float newDuration, int newRepeat, std::function<void()> newAction, bool newUnscale) {
    if (!newAction) plat::Log::Write(plat::LogType::Assert, kNoActionMessage);
    action = std::move(newAction);
    duration = newDuration;
    repeat = newRepeat;
    unscale = newUnscale;
    running = false;
}

void Timer::Start() {
    if (running) return;
    elapsed = 0.0f;
    fireCount = 0;
    running = true;
}

void Timer::Destroy() {
    running = false;
    TimerManager::Instance().RemoveTimer(this);
}

void Timer::Run(float deltaTime, float unscaledDeltaTime) {
    // Kept as the timers have always worked: a set `unscale` means the scaled frame time.
    elapsed += unscale ? deltaTime : unscaledDeltaTime;
    if (elapsed < duration) return;
    ++fireCount;
    if (repeat >= 0 && fireCount > repeat) {
        running = false;
        return;
    }
    // A copy, so an action that resets its own timer does not destroy the function it is running in.
    auto keepAlive = shared_from_this();
    auto call = action;
    if (call) {
        try {
            call();
        } catch (const std::exception& e) {
            plat::Log::Exception(std::string("Timer: action threw: ") + e.what());
        } catch (...) {
            plat::Log::Exception("Timer: action threw");
        }
    }
    elapsed -= duration;
}

TimerManager& TimerManager::Instance() {
    static TimerManager manager;
    return manager;
}

void TimerManager::AddTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer) return;
    if (std::find(timers.begin(), timers.end(), timer) == timers.end()) timers.push_back(timer);
}

void TimerManager::RemoveTimer(const Timer* timer) {
    auto it = std::find_if(timers.begin(), timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it != timers.end()) timers.erase(it);
}

void TimerManager::Tick(float deltaTime, float unscaledDeltaTime) {
    if (timers.empty()) return;
    for (size_t i = 0; i < timers.size(); ++i) {
        auto timer = timers[i]; // held for the call: an action may unregister it
        if (timer->running) timer->Run(deltaTime, unscaledDeltaTime);
    }
}

void TimerManager::Reset() {
    Instance().timers.clear();
}

} // namespace Tarnwick
