/*
 * Keeps the display's size, safe area, orientation and dpi in one static state and tells listeners
 * when they change. SetResolution, SetSafeArea, SetOrientation and SetDpi write the state first
 * and call Changed last, so a listener reads finished values. Changed bumps the version before it
 * calls anyone, so a listener that checks it already sees the new number.
 */
#include "platform/engine/Screen.h"

#include "platform/sys/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace plat {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 420.0f;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int version = 0;
    int nextListener = 1;
    std::vector<std::pair<int, std::function<void()>>> listeners;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

// AutoRotation answers false here, so SetOrientation leaves it out before it compares shapes.
bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

void Changed() {
    ScreenState& s = State();
    ++s.version;
    // A listener may add or remove listeners; work on a copy, and skip one that an earlier listener removed (its
    // owner may be gone). One that throws is logged; the others still hear the change.
    const auto listeners = s.listeners;
    // A listener added during this pass is not in the copy and first hears of the next change.
    for (const auto& [id, listener] : listeners) {
        const bool registered = std::any_of(s.listeners.begin(), s.listeners.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        // Calling an empty std::function would throw, so it is passed over.
        if (!registered || !listener) continue;
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Screen listener failed: ") + e.what());
        } catch (...) {
            Log::Exception("Screen listener failed with an unknown exception");
        }
    }
}

} // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
Rect Screen::safeArea() {
    return State().safeArea;
}
ScreenOrientation Screen::orientation() {
    return State().orientation;
}
float Screen::dpi() {
    return State().dpi;
}
int Screen::sleepTimeout() {
    return State().sleepTimeout;
}
// Does not call Changed: neither the version nor the listeners react to a new timeout.
void Screen::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}
int Screen::version() {
    return State().version;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    Changed();
}

void Screen::SetSafeArea(Rect area) {
    ScreenState& s = State();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const float x0 = std::clamp(area.xMin(), 0.0f, w);
    const float y0 = std::clamp(area.yMin(), 0.0f, h);
    // The upper ends are clamped from x0 and y0, so the size is never negative: on a 1080 wide
    // screen an area from 1200 to 1500 gives x0 = x1 = 1080, width 0.
    const float x1 = std::clamp(area.xMax(), x0, w);
    const float y1 = std::clamp(area.yMax(), y0, h);
    s.safeArea = Rect::MinMax(x0, y0, x1, y1);
    Changed();
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = State();
    s.orientation = orientation;
    if (orientation != ScreenOrientation::AutoRotation) {
        const bool landscapeShape = s.width > s.height;
        // From 1080 x 1920, LandscapeLeft finds a portrait shape and swaps to 1920 x 1080;
        // LandscapeRight after that swaps nothing. A square counts as portrait, and swapping it
        // changes nothing.
        if (landscapeShape != IsLandscape(orientation)) std::swap(s.width, s.height);
    }
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    Changed();
}

void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
    Changed();
}

int Screen::AddListener(std::function<void()> listener) {
    ScreenState& s = State();
    const int id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Screen::RemoveListener(int id) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

// The version and the listener ids start over too, and no listener is told; ids kept from before
// must not be used afterwards.
void Screen::Reset() {
    State() = ScreenState{};
}

} // namespace plat
