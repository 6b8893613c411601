#pragma once

#include "sweep/run_outputs.h"

namespace vandrolik {

// The program: the five questions on standard input and output, the sweep of
// D1, the tables "fort.10" and "fort.20" ("fort.30" when eigenvectors are
// asked for) in the working directory.  Returns the exit status, 0 after a
// complete sweep; a failure ends the process with status 2.  The program
// passes no hooks; a test that runs the sweep in a child of its own can.
int runLevelSweep(RunHooks hooks = {});

}  // namespace vandrolik
