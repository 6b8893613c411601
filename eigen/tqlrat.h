#pragma once

#include <cstdint>

namespace vandrolik {

// Eigenvalues of the real symmetric tridiagonal matrix with diagonal d and
// squared subdiagonal e2 (e2(i) couples rows i - 1 and i) by the rational QL
// method.  d receives the eigenvalues in ascending order; e2 is destroyed.
// ierr = 0, or l when eigenvalue number l needs more than 30 iterations.
// d and e2 must not overlap.
void tqlrat(std::int32_t n, double* d, double* e2, std::int32_t& ierr);

}  // namespace vandrolik
