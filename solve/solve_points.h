#pragma once

#include <cstdint>

#include "eigen/lanes.h"
#include "hamiltonian/pair_field.h"
#include "hamiltonian/pairham.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The levels, and with matz != 0 the eigenvectors, of the pair Hamiltonian
// of every point of a batch (T = Lanes, one point per lane) or of one point
// (T = double), in the solver's arrays for order 16: builds the matrix with
// pairham, scales it by a power of two so that its largest element lies near
// 1, solves it with ch, and scales the levels back; a point that still comes
// out wrong from finite parameters is solved again without its tiny
// elements (solveAgainWithoutTinyElements).  w, zr, zi and ierr then hold
// what ch gives for the point's own matrix wherever that arithmetic neither
// under- nor overflows.  A level beyond the double range comes out as an
// infinity of its sign.
template <typename T>
void solvePoints(const PairParametersOf<T>& params, std::int32_t matz, T* ar, T* ai, T* w, T* zr,
                 T* zi, T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr);

// The same in the field of each point (one per lane for a batch), the matrix
// built with pairhamInField instead of pairham; every step after the build is
// the one above.
template <typename T>
void solvePoints(const PairParametersOf<T>& params, const PairFieldOf<T>& field, std::int32_t matz,
                 T* ar, T* ai, T* w, T* zr, T* zi, T* worke, T* worke2, T* worktau,
                 ErrorsOf<T>& ierr);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
