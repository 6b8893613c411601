#pragma once

#include <cstdint>

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Householder reduction of a complex Hermitian matrix (lower triangle of ar,
// ai; row dimension nm) to a real symmetric tridiagonal matrix with the same
// eigenvalues: diagonal d, subdiagonal e (e(1) = 0) and its squares e2.
// Leaves in ar, ai (below and on the diagonal of ai) and tau (2 x n, the
// unit phase factors) everything the eigenvector back-transformation needs.
// The strict upper triangles and rows n + 1..nm are neither read nor written;
// the six arrays must not overlap.
//
// T is double (one matrix) or Lanes (a batch: every element holds that
// element of each matrix, and each lane's results have the bits of the call
// with double on its matrix).
template <typename T>
void htridi(std::int32_t nm, std::int32_t n, T* ar, T* ai, T* d, T* e, T* e2, T* tau);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
