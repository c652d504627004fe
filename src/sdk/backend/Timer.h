#pragma once
// Timer and TimerManager: the SDK's frame-driven repeating timers. A timer accumulates the frame's scaled time
// (`unscale` set) or unscaled time (clear) and fires at most once per frame when a full period has gathered; the
// excess carries over. `repeat` N >= 0 fires N times, then stops at the next due point; negative repeats forever.
//
// Timers are shared objects: the manager holds the registered ones, callers keep their own handle. Once per engine
// frame the manager's behaviour (on its own scene object "TWTimerManager", kept across scene loads, made when
// the first timer is created while an engine runs) calls Tick with the frame's two time steps. Main thread only.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarnwick {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    static constexpr std::string_view kNoActionMessage = "Timer: created without an action";

    // Creates a stopped timer registered with the manager; a missing action is reported and tolerated.
    static std::shared_ptr<Timer> Create(float duration, int repeat, std::function<void()> action, bool unscale);

    // Stops and replaces the settings; elapsed time and count are cleared by the next Start.
    void Reset(float duration, int repeat, std::function<void()> action, bool unscale);
    // Starts from zero unless already running.
    void Start();
    void Stop() { running = false; }
    // Stops and unregisters.
    void Destroy();
    bool IsRunning() const { return running; }
    // The per-frame step.
    void Run(float deltaTime, float unscaledDeltaTime);

    bool running = false;
    std::function<void()> action;
    float duration = 0.0f;
    int fireCount = 0;
    int repeat = 0;
    float elapsed = 0.0f;
    bool unscale = false;

private:
    Timer() = default;
};

class TimerManager {
public:
    static constexpr const char* kObjectName = "TWTimerManager";

    static TimerManager& Instance();
    // Makes sure the current engine (when one exists) drives the manager every frame.
    static void AttachToEngine();
    void AddTimer(const std::shared_ptr<Timer>& timer);
    void RemoveTimer(const Timer* timer);
    // One frame: every running timer, by index over the list as it changes during the pass.
    void Tick(float deltaTime, float unscaledDeltaTime);
    size_t Count() const { return timers.size(); }
    // Drops every timer (tests).
    static void Reset();

    std::vector<std::shared_ptr<Timer>> timers;
};

} // namespace Tarnwick
