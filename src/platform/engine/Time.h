#pragma once
// Time: the clocks of the current frame, as the engine's frame loop sets them. Scaled time stretches and stops
// with the time scale; unscaled time counts frame steps whatever the scale; real time is the installed
// plat::Clock source's counter since the engine started. All read 0 while no engine exists.

namespace plat {

class Time {
public:
    // Scaled seconds since the engine started, at the start of this frame.
    static double time();
    // Scaled seconds of this frame.
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    // Seconds of real time since the engine started, read now.
    static double realtimeSinceStartup();
    static float timeScale();
    // Sets the time scale (negative values are taken as 0).
    static void SetTimeScale(float scale);
    // Frames begun since the engine started (the first frame is 1).
    static int frameCount();
};

} // namespace plat
