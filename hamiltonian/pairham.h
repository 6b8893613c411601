#pragma once

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The parameters of one sweep point, all in cm^-1.  The exchange term is
// -2J S1.S2, so a positive J puts the total-spin-3 multiplet lowest.  T is
// double, or the solver's Lanes for a batch of points, one per lane.
template <typename T>
struct PairParametersOf {
    T J;   // isotropic exchange constant
    T D1;  // axial zero-field splitting of ion 1
    T E1;  // rhombic zero-field splitting of ion 1
    T D2;  // axial zero-field splitting of ion 2
    T E2;  // rhombic zero-field splitting of ion 2
};
using PairParameters = PairParametersOf<double>;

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
