// Implicit QL method with shifts for the eigenvalues and eigenvectors of a
// real symmetric tridiagonal matrix.
//
// Reads d(1..n), e(2..n) and z(1..n, 1..n); writes d (eigenvalues, ascending
// on success), e (destroyed) and rows 1..n of z.  Rows n + 1..nm of z are
// never touched.  Costs one square root per iteration for the shift and one
// per pass of each sweep; every rotation goes into z at once, so nothing is
// stored beyond a few scalars.
#include "eigen/tql2.h"

#include <cmath>

#include "eigen/column_major.h"
#include "eigen/ql_tolerance.h"

namespace vandrolik {

void tql2(std::int32_t nm, std::int32_t n, double* dp, double* ep, double* zp, std::int32_t& ierr) {
    const OneBased d(dp);
    const OneBased e(ep);
    const ColumnMajor z(zp, nm);

    ierr = 0;
    // An order of 1 is its own eigenvalue, with z and e left exactly as they
    // are.  An order below 1 has nothing to touch: e(n) below would lie
    // outside the caller's array.
    if (n <= 1) return;

    // From here on e(i) couples rows i and i + 1; the zero in e(n) ends the
    // search for a negligible element at n for finite data.
    for (std::int32_t i = 2; i <= n; ++i) e(i - 1) = e(i);
    e(n) = 0.0;

    double f = 0.0;  // accumulated shift
    double b = 0.0;  // running tolerance, never decreasing
    for (std::int32_t l = 1; l <= n; ++l) {
        std::int32_t j = 0;
        double h = (std::abs(d(l)) + std::abs(e(l))) * eps;
        // Written so that a NaN h leaves b alone: b never becomes NaN.
        if (h > b) b = h;

        // First m >= l with abs(e(m)) <= b.  A NaN never qualifies, and a
        // NaN in e(n) (a sweep over non-finite data can leave one there)
        // would let the search run off the end; the bound m < n stops it at
        // n, so the sweep below runs over rows l..n, all inside the arrays.
        std::int32_t m = l;
        while (m < n && !(std::abs(e(m)) <= b)) ++m;

        if (m != l) {
            for (;;) {
                if (j == 30) {
                    ierr = l;
                    return;  // d(1..l - 1) settled but not sorted
                }
                ++j;

                // Shift: h is the eigenvalue of the 2 x 2 block in rows l and
                // l1 that lies nearer to g.  For finite data abs(e(l)) > b >= 0,
                // so 2*e(l) is not zero.  r takes the sign bit of p, so a
                // negative zero p (as in 0 / -2) picks the root below g.
                const std::int32_t l1 = l + 1;
                double g = d(l);
                double p = (d(l1) - g) / (2.0 * e(l));
                double r = std::sqrt(p * p + 1.0);
                d(l) = e(l) / (p + std::copysign(r, p));
                h = g - d(l);
                for (std::int32_t k = l1; k <= n; ++k) d(k) = d(k) - h;
                f = f + h;

                // QL sweep from m back to l, one plane rotation (cosine c,
                // sine s) per pass.  The larger of abs(e(i)) and abs(p) is the
                // divisor, so c*c + 1 cannot overflow; a NaN takes the second
                // branch.  e(i + 1) uses the s of the previous pass (0 in the
                // first), which restores e(m) = 0 for finite data.
                p = d(m);
                double c = 1.0;
                double s = 0.0;
                for (std::int32_t i = m - 1; i >= l; --i) {
                    g = c * e(i);
                    h = c * p;
                    if (std::abs(e(i)) > std::abs(p)) {
                        c = p / e(i);
                        r = std::sqrt(c * c + 1.0);
                        e(i + 1) = s * e(i) * r;
                        s = 1.0 / r;
                        c = c * s;
                    } else {
                        c = e(i) / p;
                        r = std::sqrt(c * c + 1.0);
                        e(i + 1) = s * p * r;
                        s = c / r;
                        c = 1.0 / r;
                    }
                    p = c * d(i) - s * g;
                    d(i + 1) = h + s * (c * g + s * d(i));

                    // Columns i and i + 1 of z are adjacent in storage.
                    double* __restrict zi = &z(1, i);
                    double* __restrict zi1 = &z(1, i + 1);
                    for (std::int32_t k = 0; k < n; ++k) {
                        const double t = zi1[k];
                        zi1[k] = s * zi[k] + c * t;
                        zi[k] = c * zi[k] - s * t;
                    }
                }

                e(l) = s * p;
                d(l) = c * p;
                // Another iteration with the same m only while e(l) is still
                // above the tolerance; a NaN e(l) ends the iteration.
                if (!(std::abs(e(l)) > b)) break;
            }
        }
        d(l) = d(l) + f;
    }

    // Selection sort, ascending; the first of equal smallest values is taken,
    // and equal values never cause an exchange.  Written so that a NaN d(j)
    // is taken as the smaller.
    for (std::int32_t i = 1; i <= n - 1; ++i) {
        std::int32_t k = i;
        double p = d(i);
        for (std::int32_t j = i + 1; j <= n; ++j) {
            if (!(d(j) >= p)) {
                k = j;
                p = d(j);
            }
        }
        if (k != i) {
            d(k) = d(i);
            d(i) = p;
            double* __restrict zi = &z(1, i);
            double* __restrict zk = &z(1, k);
            for (std::int32_t row = 0; row < n; ++row) {
                const double t = zi[row];
                zi[row] = zk[row];
                zk[row] = t;
            }
        }
    }
}

}  // namespace vandrolik
