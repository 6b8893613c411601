#pragma once

#include <cstdint>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Eigenvalues, and on request eigenvectors, of the complex Hermitian matrix of
// order n whose real parts are in ar and imaginary parts in ai (row dimension
// nm, 1-based, column-major).  Only the lower triangle and the diagonal are
// read; the diagonal of ai must be zero.  ar and ai are overwritten with the
// Householder data of the reduction.
//
// w receives the eigenvalues in ascending order.  With matz = 0 they come from
// the rational QL method and zr, zi are not touched; with any other matz the
// implicit QL method also builds the eigenvectors, one per column of zr
// (real parts) and zi (imaginary parts), rows 1..n.  worke, worke2 (n doubles)
// and worktau (2 x n doubles) are work space.
//
// ierr = 0 on success, 10*n when n > nm (nothing touched), l when eigenvalue
// number l did not converge in 30 iterations.  An order below 1 touches
// nothing and gives ierr = 0.  Nothing is allocated or kept between calls.
// No two arrays may overlap.
//
// T is double (one matrix) or Lanes (laneCount matrices of the same order at
// once, element (i, j) of matrix k in lane k of element (i, j), and an ierr
// per lane).  Each lane's results, its failure included, have the bits of the
// call with double on its matrix, whatever the other lanes hold.
template <typename T>
void ch(std::int32_t nm, std::int32_t n, T* ar, T* ai, T* w, std::int32_t matz, T* zr, T* zi,
        T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
