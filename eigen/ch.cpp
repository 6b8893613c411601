// Solver entry: eigenvalues, and with matz != 0 eigenvectors, of a complex
// Hermitian matrix.
//
// Checks the order, reduces the matrix to real tridiagonal form with htridi,
// then finds the eigenvalues by the rational QL method (matz = 0: zr and zi
// are not touched, worke keeps e, worke2 is destroyed) or by the implicit QL
// method with the eigenvectors built in zr and transformed back into zr, zi
// (any other matz).  Only rows and columns 1..n of any array are touched.
// The steps are in eigen/ch_steps.h.
#include "eigen/ch.h"

#include "eigen/ch_steps.h"
#include "eigen/tql2.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

template <typename T>
void ch(std::int32_t nm, std::int32_t n, T* ar, T* ai, T* w, std::int32_t matz, T* zr, T* zi,
        T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr) {
    const auto implicitQl = [](std::int32_t rows, std::int32_t order, T* d, T* e, T* z,
                               ErrorsOf<T>& error) { tql2(rows, order, d, e, z, error); };
    chSteps(implicitQl, nm, n, ar, ai, w, matz, zr, zi, worke, worke2, worktau, ierr);
}

template void ch<double>(std::int32_t, std::int32_t, double*, double*, double*, std::int32_t,
                         double*, double*, double*, double*, double*, std::int32_t&);
template void ch<Lanes>(std::int32_t, std::int32_t, Lanes*, Lanes*, Lanes*, std::int32_t, Lanes*,
                        Lanes*, Lanes*, Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
