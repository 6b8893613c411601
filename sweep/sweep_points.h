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

// The number of points the sweep writes: the last pointIndex whose D1 does
// not exceed D1max, 0 when D1min does.  With a positive step D1 never falls
// as the counter rises (each rounded product and sum is monotonic), so the
// last such point is found by bisection, never from (D1max - D1min) / step,
// which overflows for wide ranges and rounds differently from the sweep.
// The sweep must end (sweepEnds).
inline std::int32_t sweepPointCount(const SweepSettings& s) {
    const auto inSweep = [&s](std::int32_t k) { return sweepPointD1(s, k) <= s.D1max; };
    if (!inSweep(1)) return 0;
    if (inSweep(maxSweepPoints)) return maxSweepPoints;
    std::int32_t low = 1, high = maxSweepPoints;  // point low in the sweep, point high not
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        (inSweep(middle) ? low : high) = middle;
    }
    return low;
}

}  // namespace vandrolik
