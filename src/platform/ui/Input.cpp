/*
 * Turns queued pointer and key actions into state that can be polled by frame. Queue functions
 * post to the main thread queue; when an action runs it updates the shared state, and pointer
 * actions then inform the event system. Presses and releases are stored as frame numbers, so they
 * read as true during that one frame.
 */
#include "platform/ui/Input.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"

#include <array>
#include <cctype>

namespace plat {

namespace {

struct PointerState {
    bool down = false;
    int downFrame = -1;
    int upFrame = -1;
    Vector2 position;
    int generation = 0; // bumped by Reset, so actions queued before it do nothing
    // Filled with -1, as zeros would read as keys pressed in frame 0.
    std::array<int, 128> keyFrame = [] {
        std::array<int, 128> a{};
        a.fill(-1);
        return a;
    }();
};

PointerState& State() {
    static PointerState s;
    return s;
}

template <class F> void Queue(F action) {
    const int generation = State().generation;
    MainThreadQueue::Enqueue([generation, action] {
        // Drops an action queued before the last Reset.
        if (State().generation != generation) return;
        action();
    });
}

void Down(Vector2 p) {
    PointerState& s = State();
    s.down = true;
    s.downFrame = Time::frameCount();
    s.position = p;
    EventSystem::current().PointerDown(p);
}

void Up(Vector2 p) {
    PointerState& s = State();
    // A release without a press is ignored.
    if (!s.down) return;
    s.down = false;
    s.upFrame = Time::frameCount();
    s.position = p;
    EventSystem::current().PointerUp(p);
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().downFrame == Time::frameCount();
}
bool Input::GetMouseButton(int button) {
    // After a tap, down is already false again; the frame check still reports the button as held
    // for that frame.
    return button == 0 && (State().down || GetMouseButtonDown(0));
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().upFrame == Time::frameCount();
}
Vector2 Input::mousePosition() {
    return State().position;
}
int Input::touchCount() {
    return State().down ? 1 : 0;
}

void Input::QueuePointerDown(Vector2 p) {
    Queue([p] { Down(p); });
}

void Input::QueuePointerMove(Vector2 p) {
    Queue([p] {
        State().position = p;
        EventSystem::current().PointerMove(p);
    });
}

void Input::QueuePointerUp(Vector2 p) {
    Queue([p] { Up(p); });
}

void Input::QueueTap(Vector2 p) {
    Queue([p] {
        Down(p);
        Up(p);
    });
}

bool Input::GetKeyDown(char key) {
    // Upper and lower case share a slot. The cast comes first because tolower is undefined for
    // negative values.
    const auto k = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(key)));
    return k < 128 && State().keyFrame[k] == Time::frameCount();
}

void Input::QueueKeyDown(char key) {
    const auto k = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(key)));
    if (k >= 128) return;
    Queue([k] { State().keyFrame[k] = Time::frameCount(); });
}

void Input::Reset() {
    // Saved before the state is replaced, which would set the counter back to 0 and could let old
    // actions match.
    const int generation = State().generation + 1;
    State() = PointerState{};
    State().generation = generation;
}

} // namespace plat
