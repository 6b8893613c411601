#pragma once

#include <cstdint>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Eigenvalues of the real symmetric tridiagonal matrix with diagonal d and
// squared subdiagonal e2 (e2(i) couples rows i - 1 and i) by the rational QL
// method.  d receives the eigenvalues in ascending order; e2 is destroyed.
// ierr = 0, or l when eigenvalue number l needs more than 30 iterations.
// d and e2 must not overlap.
//
// T is double (one matrix) or Lanes (a batch, with an ierr per lane: each
// lane iterates as often as its matrix needs, and a lane that fails stops
// there, its arrays as the call with double leaves them).
template <typename T>
void tqlrat(std::int32_t n, T* d, T* e2, ErrorsOf<T>& ierr);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
