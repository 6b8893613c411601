#pragma once

#include <array>
#include <cstdint>

#include "eigen/lanes.h"
#include "hamiltonian/pair_field.h"
#include "hamiltonian/pairham.h"
#include "solve/level_invariants.h"
#include "solve/power_of_two_scale.h"
#include "solve/solver_arrays.h"
#include "solve/want.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Matrix elements below a fraction of a point's largest element are treated
// as zero when the point is solved again: first below 2^-400 (about 3.9e-121,
// the smallest fraction that mended every wrong point of the measurements);
// for a point that is still wrong, below each larger fraction in turn, the
// last one the rounding unit 2^-53, below which an element cannot change the
// levels at all.
inline constexpr std::array<double, 5> tinyElementFractions = {0x1p-400, 0x1p-300, 0x1p-200,
                                                               0x1p-100, 0x1p-53};

// The lanes that came out wrong from a solve with scaled matrices: levels
// in a that miss the invariants of the matrix solved (a NaN among them), a
// vector component (with the vectors) that is not finite, or ierr != 0.
template <typename T>
MaskOf<T> wrongLanes(Want want, const LevelInvariants<T>& invariants, const SolverArrays<T>& a);

// Solves the points of the lanes in wrong again, from their parameters and
// field (the sweep's, by pairham, when field is null; by pairhamInField
// otherwise): the matrix is rebuilt and scaled near 1 (from the parameters,
// without the field, when its elements overflow), every element whose
// modulus lies below the first of tinyElementFractions times the largest is
// set to zero, and the new results replace the levels, vectors and ierr in
// results, and the lane's scale, where they are right; a lane still wrong
// goes on to the next fraction.  The other lanes, and a lane that no
// fraction mends, are left as they are.
template <typename T>
void solveAgainWithoutTinyElements(const PairParametersOf<T>& params, const PairFieldOf<T>* field,
                                   MaskOf<T> wrong, Want want, PowerOfTwoScale<T>& scale,
                                   SolverArrays<T>& results);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
