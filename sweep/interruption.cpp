#include "sweep/interruption.h"

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

namespace vandrolik {

namespace {

volatile std::sig_atomic_t noted = 0;

// The descriptors of the outputs that may wait for a reader, -1 where none.
constexpr std::size_t waitingCapacity = 4;
volatile std::sig_atomic_t waiting[waitingCapacity] = {-1, -1, -1, -1};

// fcntl() is safe in a signal handler.
void stopWaiting(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

extern "C" void noteSignal(int signal) {
    if (noted != 0) return;
    noted = signal;
    const int savedErrno = errno;
    for (const std::sig_atomic_t fd : waiting) {
        if (fd >= 0) stopWaiting(fd);
    }
    errno = savedErrno;
}

// The stop signals with a fixed number; the real-time signals follow, from
// SIGRTMIN (which the C library may move above the ones it keeps for itself)
// to SIGRTMAX.
constexpr int namedStopSignals[] = {
    SIGHUP,    SIGINT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

template <typename Visit>
void forEachStopSignal(const Visit& visit) {
    for (const int signal : namedStopSignals) visit(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

}  // namespace

void catchInterruptions() {
    struct sigaction note {};
    note.sa_handler = noteSignal;
    // Without SA_RESTART: a write that waits for a reader (a FIFO nobody
    // reads, a full pipe) returns at the signal instead of waiting on.
    note.sa_flags = 0;
    sigemptyset(&note.sa_mask);
    forEachStopSignal([&note](int signal) { sigaddset(&note.sa_mask, signal); });
    forEachStopSignal([&note](int signal) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
        ::sigaction(signal, &note, nullptr);
    });
}

int interruptingSignal() { return noted; }

void stopWaitingOnSignal(int fd) {
    for (volatile std::sig_atomic_t& slot : waiting) {
        if (slot >= 0) continue;
        slot = fd;
        // A signal noted before the slot was filled did not see it.
        if (noted != 0) stopWaiting(fd);
        return;
    }
}

void forgetWaitingOutputs() {
    for (volatile std::sig_atomic_t& slot : waiting) slot = -1;
}

bool givenUpAtSignal(std::error_code error) {
    return noted != 0
           && (error == std::errc::interrupted
               || error == std::errc::resource_unavailable_try_again);
}

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Not reached: the default action of every stop signal ends the process.
    ::_exit(128 + signal);
}

}  // namespace vandrolik
