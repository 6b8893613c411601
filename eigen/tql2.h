#pragma once

#include <cstdint>

namespace vandrolik {

// Eigenvalues and eigenvectors of the real symmetric tridiagonal matrix with
// diagonal d and subdiagonal e (e(i) couples rows i - 1 and i) by the
// implicit QL method.  Every plane rotation is applied at once to the columns
// of z (row dimension nm), which on return holds z as given times the
// eigenvector matrix, columns in the ascending order of d.  e is destroyed.
// ierr = 0, or l when eigenvalue number l needs more than 30 iterations (d
// then not sorted).
void tql2(std::int32_t nm, std::int32_t n, double* d, double* e, double* z,
          std::int32_t& ierr);

}  // namespace vandrolik
