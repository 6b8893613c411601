#pragma once

#include <cstdint>

namespace vandrolik {

// Back-transformation of m real eigenvectors of the tridiagonal matrix left by
// htridi (columns 1..m of zr) into the complex eigenvectors of the Hermitian
// matrix: each component times the conjugate of its row's phase factor in
// tau, then the reflections stored below the diagonal of ar, ai (normaliser
// roots on the diagonal of ai; a zero one marks a pass without reflection).
// zr receives the real parts and zi the imaginary parts, rows 1..n of
// columns 1..m only; zi is not read.  m <= 0 writes nothing.  No failure is
// possible, so there is no error code.
void htribk(std::int32_t nm, std::int32_t n, const double* ar, const double* ai, const double* tau,
            std::int32_t m, double* zr, double* zi);

}  // namespace vandrolik
