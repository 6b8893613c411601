#pragma once

#include "hamiltonian/pairham.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The field components that enter the matrix: Bx multiplies the real parts and
// By the imaginary parts of the transverse Zeeman elements (in tesla), muBBz is
// the Zeeman energy unit muB*Bz of the diagonal (in cm^-1).  Both ions see the
// same field.
struct PairField {
    double Bx;
    double By;
    double muBBz;
};

// Writes the ion-pair Hamiltonian for params in the field given by field into
// ar (real parts) and ai (imaginary parts), both 16 x 16, column-major, row
// dimension 16.  All 256 elements of both arrays are overwritten, whatever they
// held: the upper triangle and the diagonal come from the element tables, the
// strict lower triangle is the complex conjugate of the upper one, and the
// diagonal of ai is zero.  Allocates nothing, keeps nothing, cannot fail;
// non-finite parameters pass through the arithmetic as they are.  T is double
// or, for a batch of points, the solver's Lanes.
template <typename T>
void pairhamInField(const PairParametersOf<T>& params, const PairField& field, T* ar, T* ai);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
