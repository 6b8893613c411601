// The steps of the solver entry ch, written once with the implicit QL
// iteration as a parameter.  ch itself (eigen/ch.cpp) passes tql2.  The
// iteration does not run out of its 30 iterations on any matrix known, so a
// test of what ch does when it fails (return at once, ierr as the iteration
// left it, no back-transformation) passes a stand-in that fails on demand.
// ql(nm, n, d, e, z, ierr) is called as ch calls tql2.
#pragma once

#include <cstdint>

#include "eigen/column_major.h"
#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/lanes.h"
#include "eigen/tqlrat.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// After ql, the routine's own argument list, in the order of its contract.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
template <typename T, typename Ql>
inline void chSteps(const Ql& ql, std::int32_t nm, std::int32_t n, T* ar, T* ai, T* w,
                    std::int32_t matz, T* zr, T* zi, T* worke, T* worke2, T* worktau,
                    ErrorsOf<T>& ierr) {
    // NOLINTEND(bugprone-easily-swappable-parameters)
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

    ql(nm, n, w, worke, zr, ierr);
    // A lane whose iteration failed keeps the rotations in zr, and zi as it
    // was.
    const MaskOf<T> converged = whereZero(ierr);
    if (!any(converged)) return;

    htribk(nm, n, ar, ai, worktau, n, zr, zi, converged);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
