#pragma once

namespace vandrolik {

// SIGINT, SIGTERM and SIGHUP during the sweep: rather than ending the process
// wherever it is, with the tables cut at different places, the signal is
// noted and the sweep stops after the point in progress, so that every table
// ends at the same whole point.  The handler only notes the signal.

// From now on a stop signal is noted instead of ending the run, except one
// that was ignored when the program started (nohup, background jobs), which
// stays ignored.  Before this call the signals keep their default action.
void catchInterruptions();

// The signal noted since catchInterruptions(), or 0.
int interruptingSignal();

// Ends the process by the signal noted: its default action is restored and
// the signal raised again, so that whoever started the run sees how it ended.
[[noreturn]] void endBySignal(int signal);

}  // namespace vandrolik
