#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <unistd.h>

#include "sweep/console_output.h"
#include "sweep/progress_line.h"
#include "sweep/run_failure.h"
#include "sweep/statement_numbers.h"
#include "tables/table_channel.h"

namespace vandrolik {

// The buffer of "fort.30", in bytes (those of "fort.10" and "fort.20" keep
// 8192).  Larger writes cost the kernel less for the same bytes: 512 KiB
// took a third less system time for the table than 64 KiB, 1 MiB a little
// less again, 2 MiB no less than 1 MiB.  The buffer is taken only in a run
// with eigenvectors.
inline constexpr std::size_t vectorTableBufferSize = std::size_t{1024} * 1024;

// Points of the run at which a test or a benchmark can act; none is set in
// the program.
struct RunHooks {
    // The lane width to compute with instead of the processor's choice: one
    // of laneWidths that the processor runs (0: the processor's choice).  A
    // benchmark runs the program as it runs on a processor with fewer
    // instruction sets.
    int laneWidth = 0;
    // At the end of the run, right after the file of a table is closed, with
    // the table's channel number: a test holds the run up there to show that
    // no other run gets in while this one still holds a table.
    std::function<void(int channel)> tableClosed;
};

// Everything the run writes to, and must write out and keep at its end,
// whether the run completes or fails.
struct RunOutputs {
    // consoleFd: where the prompts go, standard output in the program.
    explicit RunOutputs(int consoleFd = STDOUT_FILENO) : console(consoleFd) {}

    ConsoleOutput console;
    // The last prompt written: standard output's failures are reported there.
    int consoleStatement = statement::promptJ;
    TableChannel levels{10, statement::levelRecord};
    TableChannel gaps{20, statement::gapRecord};
    // The eigenvector table carries 256 records a point, about 15 kB: its
    // buffer is large enough that the system calls that write it cost
    // little beside the records themselves.
    TableChannel vectors{30, statement::vectorRecord, vectorTableBufferSize};
    ProgressLine progress;
    RunHooks hooks;
};

// Connects, before the first record of the run, every table the run will
// write: "fort.10", "fort.20" and, with eigenvectors, "fort.30", in this order,
// each locked as it is opened, and then makes sure that no two of them, and
// none of them and standard output or standard error, are one file (see
// findSharedFile).  When another run holds one of them, or two are one file,
// the ones already connected are closed again unwritten
// (TableChannel::close) and the failure returned: no table has been cut,
// created or changed.  A table that cannot be opened is left unconnected,
// and so are the ones after it, which the run will not reach: its record
// fails with the same error, once the records before it are written.  A
// table that is not a regular file (a FIFO, a device) stops waiting for its
// reader from the moment a stop signal arrives (stopWaitingOnSignal).
[[nodiscard]] std::optional<RunFailure> connectTables(RunOutputs& outputs, bool vectors);

// Writes out standard output and every connected table, and only then closes
// the tables, in the reverse order of connecting: "fort.30", "fort.20",
// "fort.10".  Closing releases a table's lock, so another run, which takes
// "fort.10" first, cannot begin before this run's tables are all complete,
// and cannot hold one of them while this run still holds another.  Each
// output is written out even when an earlier one failed; the failure
// returned is the first in the order standard output, "fort.10", "fort.20",
// "fort.30".  A table whose name no longer leads to the file written fails
// here (TableChannel::close).
[[nodiscard]] std::optional<RunFailure> closeOutputs(RunOutputs& outputs);

}  // namespace vandrolik
