#include "sweep/interruption.h"

#include <csignal>

#include <unistd.h>

namespace vandrolik {

namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void noteSignal(int signal) {
    if (noted == 0) noted = signal;
}

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void catchInterruptions() {
    for (const int signal : stopSignals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction note {};
        note.sa_handler = noteSignal;
        note.sa_flags = SA_RESTART;
        sigemptyset(&note.sa_mask);
        ::sigaction(signal, &note, nullptr);
    }
}

int interruptingSignal() { return noted; }

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Not reached: the default action of the three signals ends the process.
    ::_exit(128 + signal);
}

}  // namespace vandrolik
