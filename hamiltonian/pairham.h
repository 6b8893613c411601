#pragma once

#include "eigen/lane_width.h"
#include "hamiltonian/pair_parameters.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Fills the 16 x 16 Hermitian spin Hamiltonian of the spin-3/2 pair in the
// product basis k = 4*(3/2 - m1) + (3/2 - m2) + 1: real parts in ar, imaginary
// parts in ai, both column-major with row dimension 16.  All 256 elements of
// both arrays are overwritten; ar comes out symmetric, ai antisymmetric with a
// zero diagonal.  Keeps nothing between calls and cannot fail.  For a batch
// every lane has the bits of the call with double on its parameters.
template <typename T>
void pairham(const PairParametersOf<T>& params, T* ar, T* ai);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
