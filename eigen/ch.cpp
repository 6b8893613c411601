// Solver entry: eigenvalues, and with matz != 0 eigenvectors, of a complex
// Hermitian matrix.
//
// Checks the order, reduces the matrix to real tridiagonal form with htridi,
// then finds the eigenvalues by the rational QL method (matz = 0: zr and zi
// are not touched, worke keeps e, worke2 is destroyed) or by the implicit QL
// method with the eigenvectors built in zr and transformed back into zr, zi
// (any other matz).  Only rows and columns 1..n of any array are touched.
#include "eigen/ch.h"

#include "eigen/column_major.h"
#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

template <typename T>
void ch(std::int32_t nm, std::int32_t n, T* ar, T* ai, T* w, std::int32_t matz, T* zr, T* zi,
        T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr) {
    if (n > nm) {
        // 10*n, formed in unsigned arithmetic so that an order beyond
        // 214748364 wraps instead of overflowing.
        setErrors(ierr, static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * 10U));
        return;
    }
    // Nothing to compute and nothing to touch.
    if (n < 1) {
        setErrors(ierr, 0);
        return;
    }

    htridi(nm, n, ar, ai, w, worke, worke2, worktau);

    if (matz == 0) {
        tqlrat(n, w, worke2, ierr);
        return;
    }

    // The rotations of the QL iteration are accumulated from the identity,
    // rows 1..n only.
    const ColumnMajor<T> z(zr, nm);
    for (std::int32_t i = 1; i <= n; ++i) {
        for (std::int32_t k = 1; k <= n; ++k) z(k, i) = splat<T>(0.0);
        z(i, i) = splat<T>(1.0);
    }

    tql2(nm, n, w, worke, zr, ierr);
    // A lane whose iteration failed keeps the rotations in zr, and zi as it
    // was.
    const MaskOf<T> converged = whereZero(ierr);
    if (!any(converged)) return;

    htribk(nm, n, ar, ai, worktau, n, zr, zi, converged);
}

template void ch<double>(std::int32_t, std::int32_t, double*, double*, double*, std::int32_t,
                         double*, double*, double*, double*, double*, std::int32_t&);
template void ch<Lanes>(std::int32_t, std::int32_t, Lanes*, Lanes*, Lanes*, std::int32_t, Lanes*,
                        Lanes*, Lanes*, Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
