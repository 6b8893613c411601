// The relative tolerance of the two QL iterations (rational and implicit).
//
// A subdiagonal element counts as negligible once it is no larger than eps
// times the largest abs(d(l)) + abs(e(l)) met so far.  eps is a fixed
// constant, 2^-55 - 2^-106 (bit pattern 3C7FFFFFFFFFFFFC, four units in the
// last place below 2^-55), not the machine epsilon and not measured at run
// time: the splitting points of the iteration, and with them every digit of
// the eigenvalues, must come out the same on every machine and build.
#pragma once

#include <bit>

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

inline constexpr double eps = std::bit_cast<double>(0x3C7FFFFFFFFFFFFCULL);

static_assert(eps == 0x1p-55 - 0x1p-106);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
