#pragma once

#include <cstdint>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Eigenvalues and eigenvectors of the real symmetric tridiagonal matrix with
// diagonal d and subdiagonal e (e(i) couples rows i - 1 and i; e(1) is not
// used) by the implicit QL method with shifts.  Every plane rotation is
// applied at once to columns of z (row dimension nm), which on return holds z
// as given times the eigenvector matrix, columns in the ascending order of d;
// only rows 1..n of z are touched.  e is destroyed, except for n = 1, which
// returns with d, e and z as they are; an order below 1 touches nothing.
// ierr = 0, or l when eigenvalue number l needs more than 30 iterations: d
// then holds the l - 1 values settled so far, unsorted, and working values.
// Nothing is allocated or kept between calls.
//
// T is double (one matrix) or Lanes (a batch, with an ierr per lane; each
// lane's results have the bits of the call with double on its matrix).
template <typename T>
void tql2(std::int32_t nm, std::int32_t n, T* d, T* e, T* z, ErrorsOf<T>& ierr);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
