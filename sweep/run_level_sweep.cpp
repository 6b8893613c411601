#include "sweep/run_level_sweep.h"

#include <csignal>
#include <cstring>

#include "answers/byte_source.h"
#include "sweep/ask_questions.h"
#include "sweep/report_failure.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_levels.h"
#include "sweep/sweep_settings.h"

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
