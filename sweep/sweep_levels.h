#pragma once

#include <optional>

#include "sweep/run_failure.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// Sweeps D1 from D1min in steps of step until D1 exceeds D1max, solving a
// batch of points at a time at the lane width given (one of laneWidths that
// the processor runs, solve/lane_width_choice.h).  At every point: builds
// the pair Hamiltonian with D2 = D1, E1 = D1*E1/D1 and E2 = D1*E2/D2,
// diagonalises it, and appends sixteen level records to "fort.10", the gap
// w(3) - w(1) to "fort.20" and, when eigenvectors are asked for, 256 records
// (level j, component k) to "fort.30".  Returns the failure of a table that
// cannot be written, at which the sweep stops, or of the memory for the
// solver's arrays (at the first level record).  Every width writes the same
// tables.
[[nodiscard]] std::optional<RunFailure> sweepLevels(RunOutputs& outputs,
                                                    const SweepSettings& settings, int laneWidth);

}  // namespace vandrolik
