#include "run_level_sweep.h"

#include <csignal>
#include <cstring>

#include "byte_source.h"
#include "dialogue.h"
#include "level_sweep.h"
#include "report_failure.h"
#include "run_outputs.h"
#include "sweep_settings.h"

namespace vandrolik {

int runLevelSweep() {
    // A reader that has gone away is a write failure to report, not a signal
    // that ends the run before the tables are written out.
    std::signal(SIGPIPE, SIG_IGN);

    RunOutputs outputs;
    FileByteSource in(STDIN_FILENO);
    SweepSettings settings;
    askQuestions(outputs, in, settings);
    sweepLevels(outputs, settings);
    if (const auto failure = closeOutputs(outputs)) {
        reportSystemFailure(outputs, failure->statement, failure->error);
    }
    return 0;
}

}  // namespace vandrolik
