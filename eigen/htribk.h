#pragma once

#include <cstdint>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Back-transformation of m real eigenvectors of the tridiagonal matrix left by
// htridi (columns 1..m of zr) into the complex eigenvectors of the Hermitian
// matrix: each component times the conjugate of its row's phase factor in
// tau, then the reflections stored below the diagonal of ar, ai (normaliser
// roots on the diagonal of ai; a zero one marks a pass without reflection).
// zr receives the real parts and zi the imaginary parts, rows 1..n of
// columns 1..m only; zi is not read.  m <= 0 writes nothing.  No failure is
// possible, so there is no error code.
//
// T is double (one matrix) or Lanes (a batch; each lane's results have the
// bits of the call with double on its matrix).  Only the lanes where apply
// holds are transformed; the others keep zr and zi as they are.
template <typename T>
void htribk(std::int32_t nm, std::int32_t n, const T* ar, const T* ai, const T* tau, std::int32_t m,
            T* zr, T* zi, MaskOf<T> apply = allLanes<T>());

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
