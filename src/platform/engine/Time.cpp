/*
 * Forwards each question to the current engine, so no time is stored here; without an engine the
 * readers answer fixed defaults.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"
#include "platform/sys/Clock.h"

namespace plat {

double Time::time() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().time : 0.0;
}

float Time::deltaTime() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().deltaTime : 0.0f;
}

double Time::unscaledTime() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().unscaledTime : 0.0;
}

float Time::unscaledDeltaTime() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().unscaledDeltaTime : 0.0f;
}

double Time::realtimeSinceStartup() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->RealtimeNow() : 0.0;
}

// The default is 1, not 0, so code that multiplies by the scale keeps normal speed without an
// engine.
float Time::timeScale() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().timeScale : 1.0f;
}

// There is no null check and no default here: an engine must exist before this is called.
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}

int Time::frameCount() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().frame : 0;
}

} // namespace plat
