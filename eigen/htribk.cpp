// Back-transformation of eigenvectors of the tridiagonal matrix into those of
// the Hermitian matrix that the reduction started from.
//
// Reads ar, ai (Householder vectors below the diagonal, normaliser roots on the
// diagonal of ai), tau and columns 1..m of zr; writes rows 1..n, columns 1..m
// of zr and zi.  zi is written before it is ever read.  Reflection i touches
// only rows 1..i - 1 and is skipped when its normaliser root is 0.
#include "htribk.h"

#include "column_major.h"

namespace vandrolik {

void htribk(std::int32_t nm, std::int32_t n, const double* arp,
            const double* aip, const double* taup, std::int32_t m, double* zrp,
            double* zip) {
    const ConstColumnMajor ar(arp, nm);
    const ConstColumnMajor ai(aip, nm);
    const ConstColumnMajor tau(taup, 2);
    const ColumnMajor zr(zrp, nm);
    const ColumnMajor zi(zip, nm);

    if (m <= 0) return;  // no column to transform: nothing is written

    // Component k of every vector times the conjugate of phase factor k.
    for (std::int32_t k = 1; k <= n; ++k) {
        for (std::int32_t j = 1; j <= m; ++j) {
            zi(k, j) = -(zr(k, j) * tau(2, k));
            zr(k, j) = zr(k, j) * tau(1, k);
        }
    }

    if (n == 1) return;

    // The reflections in the order of increasing i: with x = sum over k of
    // u(i)_k * z_k divided by ai(i, i)^2, component k = 1..l becomes
    // z_k - x * conj(u(i)_k).  A zero normaliser root marks a pass of the
    // reduction without reflection, so h is never a zero divisor.  Dividing
    // twice by h rather than once by h*h keeps h*h from underflowing or
    // overflowing.
    for (std::int32_t i = 2; i <= n; ++i) {
        const std::int32_t l = i - 1;
        const double h = ai(i, i);
        if (h == 0.0) continue;

        for (std::int32_t j = 1; j <= m; ++j) {
            double* __restrict zrj = &zr(1, j);
            double* __restrict zij = &zi(1, j);
            double s = 0.0;
            double si = 0.0;
            for (std::int32_t k = 1; k <= l; ++k) {
                s = s + ar(i, k) * zrj[k - 1] - ai(i, k) * zij[k - 1];
                si = si + ar(i, k) * zij[k - 1] + ai(i, k) * zrj[k - 1];
            }
            s = (s / h) / h;
            si = (si / h) / h;
            for (std::int32_t k = 1; k <= l; ++k) {
                zrj[k - 1] = zrj[k - 1] - s * ar(i, k) - si * ai(i, k);
                zij[k - 1] = zij[k - 1] - si * ar(i, k) + s * ai(i, k);
            }
        }
    }
}

}  // namespace vandrolik
