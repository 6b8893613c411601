#pragma once

#include <system_error>

namespace vandrolik {

// The signals that a user, a limit or a scheduler sends to end a run: SIGHUP,
// SIGINT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGPOLL, SIGPWR, SIGSTKFLT and the real-time signals.  During the sweep,
// rather than ending the process wherever it is, with the tables cut at
// different places and the collected prompts lost, such a signal is noted
// and the sweep stops after the point in progress, so that every table ends
// at the same whole point.  The handler only notes the signal, and stops
// the outputs that wait for a reader from waiting (stopWaitingOnSignal).
//
// Left alone: SIGPIPE and SIGXFSZ, which the program ignores because their
// failures are reported as write failures; SIGQUIT, whose core dump is what
// the user asks for; the fault signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGTRAP, SIGSYS, SIGABRT), which mean that the program itself is broken.

// From now on a stop signal is noted instead of ending the run, except one
// that was ignored when the program started (nohup, background jobs), which
// stays ignored.  Before this call the signals keep their default action.
// Of two signals close together the first one received is kept: each
// handler runs with every stop signal blocked, and a later one finds the
// first already noted.
void catchInterruptions();

// The signal noted since catchInterruptions(), or 0.
int interruptingSignal();

// An output that is not a regular file (a FIFO, a pipe, a terminal) can make
// a write wait for as long as nobody reads it.  A stop signal interrupts such
// a write, which then gives up the bytes it has not written; and from the
// signal on, no write to an output named here waits: the output takes what
// it can take at once, and the rest is dropped.  The run thus ends by the
// signal however its readers behave.  (The handler makes the descriptor
// non-blocking; the program's own descriptors of its tables are shared with
// no other process.)  At most four outputs.
void stopWaitingOnSignal(int fd);
// Forgets the outputs named, before they are closed.
void forgetWaitingOutputs();

// Whether an output's failure is a write that a stop signal gave up.
bool givenUpAtSignal(std::error_code error);

// Ends the process by the signal noted: its default action is restored and
// the signal raised again, so that whoever started the run sees how it ended
// (and SIGXCPU dumps core, as its default does).
[[noreturn]] void endBySignal(int signal);

}  // namespace vandrolik
