#pragma once
// TerminalPacing: how long the terminal front end may wait for the player between two frames. While the screen
// changes, input arrives or work is due, frames follow at the engine's rate; once the screen has stayed the same
// for a moment and nothing is due, the loop waits for a key (which ends the wait at once) until the next routine
// wake, delayed call or tween start or end, and at most `kLongestWait`, so a text that follows a clock without a
// timer of its own (a countdown drawn each frame) still changes on time to within that bound. Main thread.

namespace game {

class FramePacing {
public:
    // The longest wait for the player (seconds): the lag, at worst, of a change nothing announces.
    static constexpr double kLongestWait = 0.125;
    // How long the screen stays the same before the loop starts to wait (seconds): a motion between two cells
    // does not count as rest.
    static constexpr double kRest = 0.1;

    // What is due, in the clocks the engine keeps (scaled game time, real time since start), and the clocks now.
    struct Due {
        double scaled;   // the next scaled wake (infinity: none)
        double realtime; // the next real-time wake, a view's own next change included (infinity: none)
        double time;     // scaled time now
        double timeScale;
        double realtimeNow;
        bool busy; // work handed to the main thread, or under way elsewhere: frames must follow
    };

    // Called once a frame, after the draw: `changed` the screen differs from the last frame, `input` a key came;
    // answers how long the next read of the player may wait (0: not at all).
    double Wait(bool changed, bool input, const Due& due);

    // The same, reading what is due from the current engine and the work queues; the simulated ad's countdown,
    // which the views draw from the real clock, is due at its next whole second.
    double Wait(bool changed, bool input);

private:
    double m_changedAt = -1.0; // real time of the last change or key
};

} // namespace game
