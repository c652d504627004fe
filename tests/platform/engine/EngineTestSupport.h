#pragma once
// Shared pieces of the engine tests: a behaviour that writes every hook it hears into a journal.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Time.h"

#include <string>
#include <vector>

namespace engine_test {

using Journal = std::vector<std::string>;

// Writes "<object>.<hook>" for each hook; with `withFrame`, "@<frame>" is added.
class Recorder : public plat::Behaviour {
public:
    Recorder(Journal* journal, bool withFrame = false) : m_journal(journal), m_withFrame(withFrame) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& hook) {
        std::string line = name() + "." + hook;
        if (m_withFrame) line += "@" + std::to_string(plat::Time::frameCount());
        m_journal->push_back(line);
    }

protected:
    Journal* m_journal;
    bool m_withFrame;
};

// A recorder that also hears Update and LateUpdate.
class Stepper : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

} // namespace engine_test
