#pragma once

#include "eigen/lanes.h"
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

// Puts the parameters of point p into lane k of a batch.
inline void setLane(PairParametersOf<Lanes>& batch, int k, const PairParameters& p) {
    setLane(batch.J, k, p.J);
    setLane(batch.D1, k, p.D1);
    setLane(batch.E1, k, p.E1);
    setLane(batch.D2, k, p.D2);
    setLane(batch.E2, k, p.E2);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
