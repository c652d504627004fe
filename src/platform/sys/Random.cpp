#include "platform/sys/Random.h"

#include "platform/sys/Clock.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace plat {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a, 64 bits: a stable name hash, the same on every platform and in every build.
uint64_t Fnv1a64(std::string_view text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

// The seed of one named stream: the session seed and the name's hash, mixed so that neighbouring seeds or
// similar names still give unrelated streams.
uint64_t StreamSeed(uint64_t seed, std::string_view name) {
    uint64_t s = seed;
    return SplitMix64(s) ^ Fnv1a64(name);
}

uint64_t DoubleBits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// ---- SeededSource -----------------------------------------------------------------------------------------------

SeededSource::SeededSource(uint64_t seed) {
    uint64_t s = seed;
    for (auto& word : m_state) word = SplitMix64(s);
}

uint64_t SeededSource::Redraw(uint64_t m, uint32_t span) {
    uint32_t low = static_cast<uint32_t>(m);
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
        m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * span;
        low = static_cast<uint32_t>(m);
    }
    return m;
}

float SeededSource::Range(float lo, float hi) {
    // The top 24 bits over 2^24 - 1 reach both ends, so the range is closed as the engine's is.
    const double t = static_cast<double>(Next() >> 40) / 16777215.0;
    const double v = static_cast<double>(lo) + t * (static_cast<double>(hi) - static_cast<double>(lo));
    const float result = static_cast<float>(v);
    // Rounding to single precision must not step outside [lo, hi].
    return std::clamp(result, std::min(lo, hi), std::max(lo, hi));
}

// ---- ScriptedSource ---------------------------------------------------------------------------------------------

ScriptedSource::ScriptedSource(std::vector<int> values) : m_values(std::move(values)) {}

int ScriptedSource::NextValue() {
    if (m_values.empty()) {
        ++m_next;
        return 0;
    }
    return m_values[m_next++ % m_values.size()];
}

// Every call takes the next value, even an empty range, so a script lines up with the calls in order.
int ScriptedSource::Range(int lo, int hi) {
    const int64_t v = NextValue();
    if (hi <= lo) return lo;
    const int64_t span = static_cast<int64_t>(hi) - lo;
    const int64_t r = ((v % span) + span) % span;
    return static_cast<int>(lo + r);
}

float ScriptedSource::Range(float lo, float hi) {
    const int64_t v = NextValue();
    const int64_t r = ((v % 10001) + 10001) % 10001;
    const double t = static_cast<double>(r) / 10000.0;
    return static_cast<float>(static_cast<double>(lo) + t * (static_cast<double>(hi) - static_cast<double>(lo)));
}

// ---- Random -----------------------------------------------------------------------------------------------------

struct Random::Impl {
    uint64_t seed = 0;
    std::unique_ptr<ScriptedSource> script; // set: every stream answers from it
    std::map<std::string, std::unique_ptr<SeededSource>, std::less<>> streams;
};

Random::Random() : m_impl(std::make_shared<Impl>()) {
    // Unseeded sessions differ from run to run: the wall time and the monotonic counter mixed together.
    const auto& clock = Clock::Source();
    uint64_t s = DoubleBits(clock.WallSeconds());
    const uint64_t a = SplitMix64(s);
    s ^= DoubleBits(clock.MonotonicSeconds());
    m_impl->seed = a ^ SplitMix64(s);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::ResetShared() {
    Shared() = Random();
}

void Random::Seed(uint64_t seed) {
    auto impl = std::make_shared<Impl>();
    impl->seed = seed;
    m_impl = std::move(impl);
}

void Random::UseScript(std::vector<int> values) {
    auto impl = std::make_shared<Impl>();
    impl->script = std::make_unique<ScriptedSource>(std::move(values));
    m_impl = std::move(impl);
}

RandomSource& Random::Stream(std::string_view name) {
    if (m_impl->script) return *m_impl->script;
    auto it = m_impl->streams.find(name);
    if (it == m_impl->streams.end()) {
        it = m_impl->streams.emplace(std::string(name), std::make_unique<SeededSource>(StreamSeed(m_impl->seed, name)))
                 .first;
    }
    return *it->second;
}

} // namespace plat
