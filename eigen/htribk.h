#pragma once

#include <cstdint>

namespace vandrolik {

// Back-transformation of m real eigenvectors of the tridiagonal matrix left by
// htridi (columns 1..m of zr) into the complex eigenvectors of the Hermitian
// matrix: the phase factors of tau, then the reflections stored in ar, ai.
// zr receives the real parts and zi the imaginary parts; zi is not read.
void htribk(std::int32_t nm, std::int32_t n, const double* ar, const double* ai,
            const double* tau, std::int32_t m, double* zr, double* zi);

}  // namespace vandrolik
