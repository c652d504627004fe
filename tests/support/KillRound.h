#pragma once
// One round of a kill test: a forked child works on a store and acknowledges each finished step by writing to a
// pipe; the parent waits for some acknowledgements, kills the child with SIGKILL and collects every byte it
// acknowledged before it died, so the test can check that the store holds at least that much.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testing_support {

struct KillRound {
    std::string acks;      // every acknowledgement byte the child wrote, in order, the ones left in the pipe included
    bool timedOut = false; // a wait for the next acknowledgement ran out before `wanted` bytes came
    bool ended = false;    // the pipe closed before `wanted` bytes came: the child ended by itself
    bool killed = false;   // the child died of the SIGKILL, not of an exit of its own
    int status = 0;        // the child's wait status
};

// Forks a child that runs `child(ackFd)` (and exits with 0 should it return); reads its acknowledgements until
// `wanted` bytes came (each wait bounded by `waitMs`), lets `killDelayMicros` pass, kills it with SIGKILL, reaps it
// and drains the pipe. The child must not return into the test framework's state: it ends with _exit.
KillRound ForkAcknowledgeKill(const std::function<void(int ackFd)>& child, size_t wanted, int waitMs,
                              useconds_t killDelayMicros = 0);

} // namespace testing_support
