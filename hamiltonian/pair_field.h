// The field of the pair Hamiltonian at one point, as its Zeeman elements take
// it.  The same type at every lane width (it holds no lane-width code), so
// that code built once can hand fields to every width.
#pragma once

namespace vandrolik {

// Bx multiplies the real parts and By the imaginary parts of the transverse
// Zeeman elements (in tesla), muBBz is the Zeeman energy unit muB*Bz of the
// diagonal (in cm^-1).  Both ions see the same field; the elements carry
// g = 2, so a field seen with other g-values enters as g_a B_a / 2.  T is
// double, or the solver's Lanes for a batch of points with a field each.
template <typename T>
struct PairFieldOf {
    T Bx;
    T By;
    T muBBz;
};
using PairField = PairFieldOf<double>;

}  // namespace vandrolik
