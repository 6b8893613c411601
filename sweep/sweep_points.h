#pragma once

#include <cstdint>

#include "sweep/sweep_settings.h"

namespace vandrolik {

// The most points a sweep may have: the point counter is a 32-bit integer.
constexpr std::int32_t maxSweepPoints = 2147483647;

// D1 of sweep point pointIndex (counted from 1), computed afresh from the
// counter, never by adding step to the previous D1, so rounding errors do not
// accumulate along the sweep.
inline double sweepPointD1(const SweepSettings& s, std::int32_t pointIndex) {
    return s.D1min + static_cast<double>(pointIndex - 1) * s.step;
}

// Whether the sweep from D1min reaches a D1 above D1max within maxSweepPoints
// points.  D1min > D1max always ends: the sweep has no points.  Otherwise a
// step of 0 or below never ends, and neither does one too small to get past
// D1max (in double arithmetic) in time.  Since D1 does not decrease along a
// sweep with a positive step, the sweep then ends after point maxSweepPoints
// at the latest.
inline bool sweepEnds(const SweepSettings& s) {
    if (s.D1min > s.D1max) return true;
    if (!(s.step > 0)) return false;
    return s.D1min + static_cast<double>(maxSweepPoints) * s.step > s.D1max;
}

// About how many points the sweep has, for telling how long it will take.
inline double sweepPoints(const SweepSettings& s) {
    return s.D1min > s.D1max ? 0 : (s.D1max - s.D1min) / s.step + 1;
}

}  // namespace vandrolik
