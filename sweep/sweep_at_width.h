#pragma once

#include "sweep/lane_width_choice.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// The lane widths that the program holds (cmake/lane_widths.cmake), each one
// sweep of its own in its own namespace (sweep/sweep_levels.h, compiled once
// per width; declared here without that header, which belongs to one width).
inline namespace lanes2 {
void sweepLevels(RunOutputs& outputs, const SweepSettings& settings);
}
inline namespace lanes4 {
void sweepLevels(RunOutputs& outputs, const SweepSettings& settings);
}
inline namespace lanes8 {
void sweepLevels(RunOutputs& outputs, const SweepSettings& settings);
}
inline namespace lanes16 {
void sweepLevels(RunOutputs& outputs, const SweepSettings& settings);
}

// The sweep of sweepLevels at the given width, which must be one of
// laneWidths and one that the processor runs.
void sweepLevelsAtWidth(int width, RunOutputs& outputs, const SweepSettings& settings);

}  // namespace vandrolik
