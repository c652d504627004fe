#include "platform/sys/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace plat {

namespace {

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The installed source. Swapped only by tests and the engine's start-up; readers copy the shared pointer under
// the lock so a swap never frees a source that another thread is reading.
struct Installed {
    std::mutex lock;
    std::shared_ptr<RealTimeSource> source = std::make_shared<SystemTimeSource>();
};

// Never destroyed: an engine held by a static (the default one made on first use) is destroyed at exit, after
// function-local statics made later than it, and still puts the system source back.
Installed& GetInstalled() {
    static Installed* const installed = new Installed;
    return *installed;
}

thread_local std::shared_ptr<RealTimeSource> t_current;

} // namespace

SystemTimeSource::SystemTimeSource() : m_startNs(SteadyNs()) {}

double SystemTimeSource::MonotonicSeconds() const {
    return static_cast<double>(SteadyNs() - m_startNs) * 1e-9;
}

double SystemTimeSource::WallSeconds() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) * 1e-6;
}

VirtualTimeSource::VirtualTimeSource(double wallStart) : m_wallStart(wallStart) {}

RealTimeSource& Clock::Source() {
    auto& installed = GetInstalled();
    std::lock_guard<std::mutex> guard(installed.lock);
    // Keep the source alive for this thread until the next call, so the reference handed out stays valid.
    t_current = installed.source;
    return *t_current;
}

void Clock::SetSource(std::shared_ptr<RealTimeSource> source) {
    auto& installed = GetInstalled();
    std::lock_guard<std::mutex> guard(installed.lock);
    installed.source = source ? std::move(source) : std::make_shared<SystemTimeSource>();
    detail::g_clockInstalls.fetch_add(1, std::memory_order_acq_rel);
}

void Clock::Reset() {
    SetSource(nullptr);
}

} // namespace plat
