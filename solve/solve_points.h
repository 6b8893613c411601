#pragma once

#include "eigen/lanes.h"
#include "hamiltonian/pair_field.h"
#include "hamiltonian/pairham.h"
#include "solve/solver_arrays.h"
#include "solve/want.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The levels, and with Want::levelsAndVectors the eigenvectors, of the pair
// Hamiltonian of every point of a batch (T = Lanes, one point per lane) or
// of one point (T = double), in a: builds the matrix with pairham, scales it
// by a power of two so that its largest element lies near 1, solves it with
// ch, and scales the levels back; a point that still comes out wrong from
// finite parameters is solved again without its tiny elements
// (solveAgainWithoutTinyElements).  a.w, a.zr, a.zi and a.ierr then hold
// what ch gives for the point's own matrix wherever that arithmetic neither
// under- nor overflows.  A level beyond the double range comes out as an
// infinity of its sign.
template <typename T>
void solvePoints(const PairParametersOf<T>& params, Want want, SolverArrays<T>& a);

// The same in the field of each point (one per lane for a batch), the matrix
// built with pairhamInField instead of pairham; every step after the build is
// the one above.
template <typename T>
void solvePoints(const PairParametersOf<T>& params, const PairFieldOf<T>& field, Want want,
                 SolverArrays<T>& a);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
