#pragma once

#include <string_view>

#include "sweep/run_outputs.h"

namespace vandrolik {

// Ends the run after a failure: "At line <statement> of file vandrolik" and
// "Runtime error: <message>" on standard error, then everything already
// written to standard output and the tables is written out and kept, and the
// process exits with status 2.
[[noreturn]] void reportFailure(RunOutputs& outputs, int statement, std::string_view message);

// The same, with the text of an error returned by an output (an errno value
// or tableLockedByAnotherRun).
[[noreturn]] void reportSystemFailure(RunOutputs& outputs, int statement, int error);

}  // namespace vandrolik
