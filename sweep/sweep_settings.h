#pragma once

#include <cstdint>

namespace vandrolik {

// The answers of the dialogue, in the order in which they are asked.  A value
// left empty in its answer keeps its start value.
struct SweepSettings {
    double J = 0;           // exchange constant, cm^-1
    double D1min = 0;       // D1 of the first sweep point, cm^-1
    double D1max = 0;       // upper bound of D1, cm^-1
    double step = 0;        // distance between sweep points, cm^-1
    double D2 = 0;          // asked for, but D2 = D1 at every sweep point
    double ratioE1D1 = 0;   // E1/D1
    double ratioE2D2 = 0;   // E2/D2
    std::int32_t matz = 1;  // 0: eigenvalues only; otherwise eigenvectors too
};

}  // namespace vandrolik
