#pragma once

#include <optional>

#include "answers/byte_source.h"
#include "sweep/run_failure.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// Asks the five questions and reads their answers into settings.  Returns the
// failure of an answer that cannot be read, of a sweep that would not end
// (at the sweep's answer) and of a prompt that cannot be written, where the
// dialogue stops; nothing when every answer was read.
[[nodiscard]] std::optional<RunFailure> askQuestions(RunOutputs& outputs, ByteSource& in,
                                                     SweepSettings& settings);

}  // namespace vandrolik
