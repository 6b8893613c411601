#pragma once

#include "answers/byte_source.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// Asks the five questions and reads their answers into settings.  An answer
// that cannot be read, and a sweep that would not end, end the run through
// the failure report.
void askQuestions(RunOutputs& outputs, ByteSource& in, SweepSettings& settings);

}  // namespace vandrolik
