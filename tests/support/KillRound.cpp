/*
 * Forks a child joined to the parent by one pipe, reads its acknowledgements up to the wanted
 * count, then kills and reaps it. The pipe is drained only after the reaping, because bytes
 * written before the death outlive the writer and still count as acknowledged.
 */
#include "support/KillRound.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

KillRound ForkAcknowledgeKill(const std::function<void(int ackFd)>& child, size_t wanted, int waitMs,
                              useconds_t killDelayMicros) {
    KillRound round;
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[512];
    while (round.acks.size() < wanted) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) {
            round.timedOut = true;
            break;
        }
        // Reading no more than is still wanted keeps the count exact: for 600 bytes, at most 512
        // come first and then the remaining 88.
        const ssize_t got = ::read(fds[0], buf, std::min(sizeof buf, wanted - round.acks.size()));
        if (got <= 0) {
            round.ended = true;
            break;
        }
        round.acks.append(buf, static_cast<size_t>(got));
    }
    if (killDelayMicros > 0) ::usleep(killDelayMicros);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &round.status, 0);
    // A child that had already exited keeps its own exit status despite the late signal, so this
    // stays false.
    round.killed = WIFSIGNALED(round.status);
    for (;;) { // what is still in the pipe; never waits, should anything else hold its write end
        pollfd left{fds[0], POLLIN, 0};
        if (::poll(&left, 1, 0) <= 0) break;
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got <= 0) break;
        round.acks.append(buf, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    return round;
}

} // namespace testing_support
