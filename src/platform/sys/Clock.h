#pragma once
// Clocks. One real-time source feeds every clock of the game: the engine's real-time counter, the game's and the
// SDK's server clocks and the value service's clock all read it. Code never reads the system clock itself.

#include <atomic>
#include <cstdint>
#include <memory>

namespace plat {

// A source of real time: seconds on a monotonic counter, and the wall-clock time of day (for file names and
// local timestamps only; game rules use the server clocks built on the counter).
class RealTimeSource {
public:
    virtual ~RealTimeSource() = default;
    // Seconds of real time since this source started; never goes backwards.
    virtual double MonotonicSeconds() const = 0;
    // Wall-clock time as Unix seconds (UTC), with fraction.
    virtual double WallSeconds() const = 0;
};

// The machine's clocks (steady_clock and system_clock).
class SystemTimeSource final : public RealTimeSource {
public:
    SystemTimeSource();
    double MonotonicSeconds() const override;
    double WallSeconds() const override;

private:
    int64_t m_startNs;
};

// A clock that moves only when told; the engine's virtual clock in tests. Wall time is a fixed start plus the
// monotonic time.
class VirtualTimeSource final : public RealTimeSource {
public:
    explicit VirtualTimeSource(double wallStart = 1767225600.0); // 2026-01-01T00:00:00Z
    double MonotonicSeconds() const override { return m_seconds.load(std::memory_order_acquire); }
    double WallSeconds() const override { return m_wallStart + MonotonicSeconds(); }
    // Moves the clock forward by `seconds` (ignored when negative). Only the main thread moves it: the frame loop
    // calls this on every frame, skipped ones included, so it stays an inline load and store.
    void Advance(double seconds) {
        if (seconds > 0.0)
            m_seconds.store(m_seconds.load(std::memory_order_relaxed) + seconds, std::memory_order_release);
    }

private:
    // Advanced by the main thread, read by any (the local backend's handler threads stamp replies with it).
    std::atomic<double> m_seconds{0.0};
    double m_wallStart;
};

namespace detail {
// Clock::SetSource calls so far (read by Clock::Installs, which the frame loop asks on every frame).
inline std::atomic<uint64_t> g_clockInstalls{0};
} // namespace detail

// The process-wide real-time source. Defaults to the system clock; tests install a virtual one.
class Clock {
public:
    static RealTimeSource& Source();
    // Installs `source` as the process-wide real-time source (tests, the headless engine).
    static void SetSource(std::shared_ptr<RealTimeSource> source);
    // Back to the system clock.
    static void Reset();
    // Counts the installations: a reader that remembers which source it found may keep using it while this
    // stays the same, without taking the lock each time.
    static uint64_t Installs() { return detail::g_clockInstalls.load(std::memory_order_acquire); }
};

} // namespace plat
