#pragma once
// Where the request records built on a thread draw their `random` (see NewRequestRandom).

namespace plat {
class RandomSource;
}

namespace Tarnwick {

// While alive, the records built on this thread draw their `random` from `source` instead of the game's shared
// stream (a server decoding requests on its own threads keeps the game's draws, and their replay, its own).
class ScopedRequestRandom {
public:
    explicit ScopedRequestRandom(plat::RandomSource& source);
    ~ScopedRequestRandom();
    ScopedRequestRandom(const ScopedRequestRandom&) = delete;
    ScopedRequestRandom& operator=(const ScopedRequestRandom&) = delete;

private:
    plat::RandomSource* m_previous;
};

} // namespace Tarnwick
