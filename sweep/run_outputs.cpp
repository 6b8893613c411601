/*
 * Handles the run's three tables as one ordered array: connecting walks it forwards, closing walks
 * it backwards. Closing covers all three channels, connected or not, and keeps one error per table
 * until everything is closed. Only then is a single failure picked.
 */
#include "sweep/run_outputs.h"

#include <array>
#include <cstddef>

namespace vandrolik {

namespace {

std::array<TableChannel*, 3> tablesOf(RunOutputs& outputs) {
    return {&outputs.levels, &outputs.gaps, &outputs.vectors};
}

}  // namespace

std::optional<OutputFailure> connectTables(RunOutputs& outputs, bool vectors) {
    const auto tables = tablesOf(outputs);
    const std::size_t count = vectors ? tables.size() : tables.size() - 1;
    for (std::size_t t = 0; t < count; ++t) {
        const int error = tables[t]->connect();
        if (error == 0) continue;
        // Any error but a lock held by another run ends connecting without a failure: tables
        // before t stay connected, t and later ones do not.
        if (error != tableLockedByAnotherRun) return std::nullopt;
        // Closed unwritten, so none is cut, and one created here is removed.
        for (std::size_t before = t; before-- > 0;) (void)tables[before]->close();
        return OutputFailure{tables[t]->statement(), error};
    }
    return std::nullopt;
}

std::optional<OutputFailure> closeOutputs(RunOutputs& outputs) {
    const auto tables = tablesOf(outputs);
    const int consoleError = outputs.console.flush();
    std::array<int, tables.size()> errors{};
    for (std::size_t t = 0; t < tables.size(); ++t) errors[t] = tables[t]->flush();
    for (std::size_t t = tables.size(); t-- > 0;) {
        // Asked before close(), so that the hook runs only for a table that was connected.
        const bool open = tables[t]->isOpen();
        const int error = tables[t]->close();
        // An error from the flush came first, so one from close() does not replace it.
        if (errors[t] == 0) errors[t] = error;
        if (open && outputs.hooks.tableClosed) outputs.hooks.tableClosed(tables[t]->number());
    }
    if (consoleError != 0) return OutputFailure{outputs.consoleStatement, consoleError};
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (errors[t] != 0) return OutputFailure{tables[t]->statement(), errors[t]};
    }
    return std::nullopt;
}

}  // namespace vandrolik
