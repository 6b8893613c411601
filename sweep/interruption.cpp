#include "sweep/interruption.h"

#include <csignal>

#include <unistd.h>

namespace vandrolik {

namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void noteSignal(int signal) {
    if (noted == 0) noted = signal;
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
    note.sa_flags = SA_RESTART;
    sigemptyset(&note.sa_mask);
    forEachStopSignal([&note](int signal) { sigaddset(&note.sa_mask, signal); });
    forEachStopSignal([&note](int signal) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
        ::sigaction(signal, &note, nullptr);
    });
}

int interruptingSignal() { return noted; }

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
