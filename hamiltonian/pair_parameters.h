// The parameters of the pair Hamiltonian at one point.  The same type at
// every lane width (it holds no lane-width code), so that code built once,
// such as the solving layer's entry, can hand points to every width.
#pragma once

namespace vandrolik {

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

}  // namespace vandrolik
