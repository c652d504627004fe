#pragma once
// Random: the one source of chance for game code. Our own distribution code over a seedable generator, so the
// same seed gives the same draws on every machine, and a scripted source that answers from a list for tests.
//
// Sections: 1. RandomSource (the generators)  2. Random (the service and its named streams)

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {

// ---- 1. Generators -------------------------------------------------------------------------------------------

// A source of draws. Ranges follow the engine's conventions: integers are half-open, reals closed.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer in [lo, hi); answers lo when hi <= lo.
    virtual int Range(int lo, int hi) = 0;
    // A uniform real in [lo, hi] (single precision, as the game's weights are).
    virtual float Range(float lo, float hi) = 0;
    // A uniform real in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
};

// A seeded generator (xoshiro256**, seeded through splitmix64); deterministic across platforms and compilers.
// The integer draw is inline: code that holds a SeededSource itself (the class is final) draws without a call.
class SeededSource final : public RandomSource {
public:
    explicit SeededSource(uint64_t seed);
    int Range(int lo, int hi) override {
        if (hi <= lo) return lo;
        // Lemire's multiply-and-reject on 32-bit draws: unbiased, and almost never draws twice.
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
        uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * span;
        if (static_cast<uint32_t>(m) < span) [[unlikely]]
            m = Redraw(m, span);
        return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(m >> 32));
    }
    float Range(float lo, float hi) override;
    // The next raw 64-bit output.
    uint64_t Next() {
        const uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
        const uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 45);
        return result;
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // The rejection step of Range for a first product `m` whose low half fell below the span.
    uint64_t Redraw(uint64_t m, uint32_t span);
    uint64_t m_state[4];
};

// Answers from a fixed list of integers v, cycling: an integer range [lo, hi) gets lo + v mod (hi - lo)
// (a non-negative remainder), a real range [a, b] gets a + (v mod 10001) / 10000 * (b - a).
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::vector<int> values);
    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;
    // How many draws have been answered so far.
    size_t Draws() const { return m_next; }

private:
    int NextValue();
    std::vector<int> m_values;
    size_t m_next = 0;
};

// ---- 2. The service ------------------------------------------------------------------------------------------

// The process-wide random service. Subsystems draw from named streams so that extra draws in one place do not
// shift the draws of another; a scripted source answers every stream from its one list, in call order.
class Random {
public:
    // The service game code uses; seeded from the real-time source until Seed or UseScript is called.
    static Random& Shared();
    // Back to a fresh, time-seeded service (tests).
    static void ResetShared();

    // Makes every stream seeded: stream s gets the seed mixed with the hash of its name.
    void Seed(uint64_t seed);
    // Makes every stream answer from one shared scripted list.
    void UseScript(std::vector<int> values);
    // The stream of a name (created on first use). The reference stays valid until the next Seed/UseScript.
    RandomSource& Stream(std::string_view name);
    // The default stream ("default").
    RandomSource& Default() { return Stream("default"); }

    // Shorthands on the default stream.
    int Range(int lo, int hi) { return Default().Range(lo, hi); }
    float Range(float lo, float hi) { return Default().Range(lo, hi); }

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
    Random();
};

} // namespace plat
