#pragma once
// DelayCallMgr: one-shot calls after a delay in game time, on their own scene object "DelayCallMgr". A newer call
// under the same tag replaces the pending one; a screen cancels its pending call by tag when it closes. The
// callback runs on a frame boundary, in the first frame in which the delay has elapsed and never inside Call
// (also for a delay of 0 or less); the wait stretches and stops with the time scale. A callback that throws
// ends its own call only (the engine logs it). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace game {

class DelayCallMgr final : public plat::Behaviour {
public:
    // The manager; made with a new "DelayCallMgr" object on first use and again after that object is destroyed.
    static DelayCallMgr* instance();

    // An untagged call: it cannot be cancelled on its own.
    void Call(float delayTime, std::function<void()> cb);
    // Runs `cb` after `delayTime` seconds of game time. A non-empty tag first stops and removes the call
    // recorded under it (pending or already run), then records this one. A null `cb` does nothing.
    void Call(const std::string& tag, float delayTime, std::function<void()> cb);
    // The same with an argument handed to `cb`.
    template <class T> void Call(const std::string& tag, float delayTime, std::function<void(T)> cb, T parameter);
    // Stops the call under `tag` and removes its entry; nothing when there is none.
    void Cancel(const std::string& tag);
    // Stops every call, tagged or not, and empties the table.
    void Clear();

    // The table of tagged calls; an entry stays after its call has run until its tag is used again.
    const std::unordered_map<std::string, plat::RoutineHandle>& table() const { return m_coFuncDic; }

private:
    plat::Routine Wait(float delayTime, std::function<void()> cb);
    // Records `routine` under `tag` (replacing what the tag held) and starts it on this manager.
    void Launch(const std::string& tag, plat::Routine routine);

    std::unordered_map<std::string, plat::RoutineHandle> m_coFuncDic; // routine by tag
};

template <class T>
void DelayCallMgr::Call(const std::string& tag, float delayTime, std::function<void(T)> cb, T parameter) {
    if (!cb) return;
    Launch(tag, Wait(delayTime, [cb = std::move(cb), parameter = std::move(parameter)] { cb(parameter); }));
}

} // namespace game
