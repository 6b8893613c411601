#pragma once

#include <optional>

#include <unistd.h>

#include "sweep/console_output.h"
#include "sweep/progress_line.h"
#include "sweep/statement_numbers.h"
#include "tables/table_channel.h"

namespace vandrolik {

// Everything the run writes to, and must write out and keep at its end,
// whether the run completes or fails.
struct RunOutputs {
    ConsoleOutput console{STDOUT_FILENO};
    // The last prompt written: standard output's failures are reported there.
    int consoleStatement = statement::promptJ;
    TableChannel levels{10, statement::levelRecord};
    TableChannel gaps{20, statement::gapRecord};
    TableChannel vectors{30, statement::vectorRecord};
    ProgressLine progress;
};

struct OutputFailure {
    int statement;
    int error;  // errno
};

// Writes out standard output and every connected table and closes the tables.
// Each output is written out even when an earlier one failed; the first
// failure is returned.
[[nodiscard]] std::optional<OutputFailure> closeOutputs(RunOutputs& outputs);

}  // namespace vandrolik
