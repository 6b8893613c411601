#pragma once

#include "hamiltonian/pair_field.h"
#include "hamiltonian/pairham.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Writes the ion-pair Hamiltonian for params in the field given by field into
// ar (real parts) and ai (imaginary parts), both 16 x 16, column-major, row
// dimension 16.  All 256 elements of both arrays are overwritten, whatever they
// held: the upper triangle and the diagonal come from the element tables, the
// strict lower triangle is the complex conjugate of the upper one, and the
// diagonal of ai is zero.  Allocates nothing, keeps nothing, cannot fail;
// non-finite parameters pass through the arithmetic as they are.  T is double
// or, for a batch of points, the solver's Lanes; F is double (one field for
// every point) or, with T = Lanes, Lanes too (a field per point).  Each lane
// has the bits of the call with double on its parameters and field.
template <typename T, typename F>
void pairhamInField(const PairParametersOf<T>& params, const PairFieldOf<F>& field, T* ar, T* ai);

// Puts field f into lane k of a batch of fields.
inline void setLane(PairFieldOf<Lanes>& batch, int k, const PairField& f) {
    setLane(batch.Bx, k, f.Bx);
    setLane(batch.By, k, f.By);
    setLane(batch.muBBz, k, f.muBBz);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
