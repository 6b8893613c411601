#pragma once

#include <string_view>

#include "sweep/run_outputs.h"

namespace vandrolik {

// Ends the run after a failure: "At line <statement> of file vandrolik" and
// "Runtime error: <message>" on standard error, then everything already
// written to standard output and the tables is written out and kept, and the
// process exits with status 2.  Called by runLevelSweep alone, to which every
// step of the run returns its failure.
[[noreturn]] void reportFailure(RunOutputs& outputs, int statement, std::string_view message);

}  // namespace vandrolik
