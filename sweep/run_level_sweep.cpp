#include "sweep/run_level_sweep.h"

#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "answers/byte_source.h"
#include "solve/lane_width_choice.h"
#include "sweep/ask_questions.h"
#include "sweep/interruption.h"
#include "sweep/report_failure.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_levels.h"
#include "sweep/sweep_points.h"
#include "sweep/sweep_settings.h"
#include "sweep/terminal_notes.h"

namespace vandrolik {

namespace {

// A standard descriptor that was closed when the program started would be
// handed to the first table opened, which would then receive the prompts or
// the failure report.  Each is given "/dev/null" open in the direction in
// which the program does not use it, so that using it still fails as a
// closed descriptor does (EBADF), and is reported as such.
void occupyClosedStandardDescriptors() {
    constexpr struct {
        int fd;
        int flags;
    } standard[] = {{STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
    for (const auto& s : standard) {
        if (::fcntl(s.fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() returns the lowest free descriptor, and every one below s.fd
        // is taken by now.
        const int fd = ::open("/dev/null", s.flags);
        if (fd >= 0 && fd != s.fd) {
            ::dup2(fd, s.fd);
            ::close(fd);
        }
    }
}

}  // namespace

int runLevelSweep(RunHooks hooks) {
    // The widest batch of sweep points that this processor can compute, chosen
    // once; every width writes the same tables.
    const int laneWidth = hooks.laneWidth != 0 ? hooks.laneWidth : laneWidthOfThisProcessor();
    occupyClosedStandardDescriptors();
    // A reader that has gone away, and a file grown to the size limit, are
    // write failures to report, not signals that end the run before the
    // tables are written out.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Every step returns its failure here, the one place that reports it.
    RunOutputs outputs;
    outputs.hooks = std::move(hooks);
    const auto fail = [&outputs](const RunFailure& failure) {
        reportFailure(outputs, failure.statement, failure.message());
    };
    FileByteSource in(STDIN_FILENO);
    SweepSettings settings;
    if (const auto failure = askQuestions(outputs, in, settings)) fail(*failure);
    catchInterruptions();
    // Every table is locked before any is written, so a table held by another
    // run stops this one before it has changed anything.  A sweep without
    // points connects none: the tables are then neither created nor changed.
    const bool points = sweepPointCount(settings) > 0;
    const TerminalNotes notes;
    if (points) {
        if (const auto failure = connectTables(outputs, settings.matz != 0)) fail(*failure);
        notes.beforeSweep(settings);
    }
    // A write that a stop signal gave up is no failure: the signal ends the run.
    if (const auto failure = sweepLevels(outputs, settings, laneWidth);
        failure && !givenUpAtSignal(failure->error)) {
        fail(*failure);
    }
    const auto failure = closeOutputs(outputs);
    // Interrupted: the tables now end at the same whole point.  A write that
    // failed on the way (a terminal hung up) is not reported; the signal
    // alone tells how the run ended.
    if (const int signal = interruptingSignal()) endBySignal(signal);
    if (failure) fail(*failure);
    if (points) notes.afterSweep(settings);
    return 0;
}

}  // namespace vandrolik
