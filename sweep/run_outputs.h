#pragma once

#include <cstddef>
#include <optional>

#include <unistd.h>

#include "sweep/console_output.h"
#include "sweep/progress_line.h"
#include "sweep/statement_numbers.h"
#include "tables/table_channel.h"

namespace vandrolik {

// The buffer of "fort.30", in bytes (those of "fort.10" and "fort.20" keep
// 8192).
inline constexpr std::size_t vectorTableBufferSize = 65536;

// Everything the run writes to, and must write out and keep at its end,
// whether the run completes or fails.
struct RunOutputs {
    ConsoleOutput console{STDOUT_FILENO};
    // The last prompt written: standard output's failures are reported there.
    int consoleStatement = statement::promptJ;
    TableChannel levels{10, statement::levelRecord};
    TableChannel gaps{20, statement::gapRecord};
    // The eigenvector table carries 256 records a point, about 15 kB: its
    // buffer is large enough that the system calls that write it cost
    // little beside the records themselves.
    TableChannel vectors{30, statement::vectorRecord, vectorTableBufferSize};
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
