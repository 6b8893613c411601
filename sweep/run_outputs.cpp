/*
 * Connects the run's tables before the first record and closes them at the end, both through one
 * fixed table order. Connecting runs forward through that order and closing runs backward, while
 * errors are picked in forward order. Both return at most one failure, chosen only after the
 * clean-up or closing is done.
 */
#include "sweep/run_outputs.h"

#include <array>
#include <cstddef>

#include "sweep/find_shared_file.h"
#include "sweep/interruption.h"

namespace vandrolik {

namespace {

// The order carries meaning: connectTables drops the last entry when there are no vectors, and
// closeOutputs reports the first error by index.
std::array<TableChannel*, 3> tablesOf(RunOutputs& outputs) {
    return {&outputs.levels, &outputs.gaps, &outputs.vectors};
}

// Standard output and standard error, then the tables connected.
std::optional<RunFailure> findTableSharingAFile(std::span<TableChannel* const> tables) {
    std::array<NamedOutput, 5> outputs{};
    outputs[0] = {"standard output", STDOUT_FILENO, 0};
    outputs[1] = {"standard error", STDERR_FILENO, 0};
    // Slots 0 and 1 are the standard streams, so two open tables give a count of 4 and three fill
    // the array.
    std::size_t count = 2;
    for (const TableChannel* table : tables) {
        if (table->isOpen()) {
            outputs[count++] = {table->fileName(), table->fd(), table->statement()};
        }
    }
    return findSharedFile(std::span(outputs.data(), count));
}

}  // namespace

std::optional<RunFailure> connectTables(RunOutputs& outputs, bool vectors) {
    const auto tables = tablesOf(outputs);
    const std::size_t count = vectors ? tables.size() : tables.size() - 1;
    std::optional<RunFailure> failure;
    for (std::size_t t = 0; t < count && !failure; ++t) {
        const std::error_code error = tables[t]->connect();
        if (error == OutputError::locked) failure = outputFailure(tables[t]->statement(), error);
        // An error other than locked leaves failure empty, so the tables already connected stay
        // open and are still compared below.
        if (error) break;
    }
    if (!failure) failure = findTableSharingAFile(std::span(tables.data(), count));
    if (failure) {
        // Closed unwritten, so none is cut, and one created here is removed.
        for (std::size_t t = count; t-- > 0;) (void)tables[t]->close();
        return failure;
    }
    for (const TableChannel* table : tables) {
        if (table->isOpen() && !table->regularFile()) stopWaitingOnSignal(table->fd());
    }
    return std::nullopt;
}

std::optional<RunFailure> closeOutputs(RunOutputs& outputs) {
    const auto tables = tablesOf(outputs);
    const std::error_code consoleError = outputs.console.flush();
    std::array<std::error_code, tables.size()> errors{};
    for (std::size_t t = 0; t < tables.size(); ++t) errors[t] = tables[t]->flush();
    // Written out: the descriptors may now close, and their numbers be used again.
    forgetWaitingOutputs();
    for (std::size_t t = tables.size(); t-- > 0;) {
        // Read before close(), so the hook runs only for a table that was still open.
        const bool open = tables[t]->isOpen();
        const std::error_code error = tables[t]->close();
        // A flush error takes precedence over a later close error of the same table.
        if (!errors[t]) errors[t] = error;
        if (open && outputs.hooks.tableClosed) outputs.hooks.tableClosed(tables[t]->number());
    }
    if (consoleError) return outputFailure(outputs.consoleStatement, consoleError);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (errors[t]) return outputFailure(tables[t]->statement(), errors[t]);
    }
    return std::nullopt;
}

}  // namespace vandrolik
