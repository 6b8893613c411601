// Whether a record of the gap table is the gap w(3) - w(1) of the levels of
// the same point, as the program computes it from the unrounded levels.
#pragma once

#include "states/exp_field_value.h"

namespace vandrolik {

// Each field is the six-digit rounding of a double, so the gap's field lies
// within half a unit of the last digit of each of the three fields from the
// difference of the levels' fields.  A NaN gap belongs beside a NaN level
// (or two infinities of one sign), an infinite one beside an infinite level
// or a difference beyond the double range.
bool gapMatchesLevels(const ExpField& gap, const ExpField& w1, const ExpField& w3);

}  // namespace vandrolik
