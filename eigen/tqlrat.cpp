// Rational QL method for the eigenvalues of a real symmetric tridiagonal
// matrix.
//
// Reads d(1..n) and e2(2..n), the squared subdiagonal (e2(i) couples rows
// i - 1 and i).  Writes d(1..n): the eigenvalues in ascending order on
// success; e2(1..n) is destroyed.  Nothing outside positions 1..n is touched.
// The sweeps work on the squares alone and take no square root; each
// iteration takes one for its shift and each eigenvalue one for its
// tolerance.  ierr = 0, or l when eigenvalue number l needs a 31st
// iteration; d(1..l - 1) then holds the values settled so far, ascending.
#include "eigen/tqlrat.h"

#include <cmath>

#include "eigen/column_major.h"
#include "eigen/ql_tolerance.h"

namespace vandrolik {

// The arrays never overlap, and ierr is a separate integer: __restrict lets
// the compiler keep values in registers across the stores of a sweep.
void tqlrat(std::int32_t n, double* __restrict dp, double* __restrict e2p, std::int32_t& ierr) {
    const OneBased d(dp);
    const OneBased e2(e2p);

    ierr = 0;
    // An order of 1 is its own eigenvalue and e2 is not touched; an order
    // below 1 has nothing to touch.
    if (n <= 1) return;

    // From here on e2(i) couples rows i and i + 1; the zero in e2(n) ends the
    // search for a negligible element at n for finite data.
    for (std::int32_t i = 2; i <= n; ++i) e2(i - 1) = e2(i);
    e2(n) = 0.0;

    double f = 0.0;  // accumulated shift
    double b = 0.0;  // running tolerance, the largest met so far
    double c = 0.0;  // its square, set together with b at l = 1
    for (std::int32_t l = 1; l <= n; ++l) {
        std::int32_t j = 0;
        double h = eps * (std::abs(d(l)) + std::sqrt(e2(l)));
        // b starts at 0 and h >= 0, so b and c are set at l = 1.  A NaN h
        // fails the test and is taken, which makes c NaN for this l.
        if (!(b > h)) {
            b = h;
            c = b * b;
        }

        // First m >= l with e2(m) <= c.  A NaN c, or a NaN left in e2 by a
        // sweep over non-finite data, lets no index qualify; the bound m < n
        // then stops the search at m = n, so the sweep below runs over rows
        // l..n, inside the arrays, and the iteration limit ends the work on l.
        std::int32_t m = l;
        while (m < n && !(e2(m) <= c)) ++m;

        // m = l: d(l) has converged.  Otherwise l < m <= n, so l1 <= n.
        if (m != l) {
            for (;;) {
                if (j == 30) {
                    ierr = l;
                    return;
                }
                ++j;

                // Shift by the eigenvalue of the 2 x 2 block in rows l and l1
                // that lies nearer to g.  r' takes the sign bit of p, so that
                // p + r' adds two numbers of one sign and never cancels; a
                // negative zero p counts as negative.  s + s is not 0 for
                // finite data: e2(l) > c >= 0 because m != l.
                const std::int32_t l1 = l + 1;
                double s = std::sqrt(e2(l));
                double g = d(l);
                double p = (d(l1) - g) / (s + s);
                double r = std::sqrt(p * p + 1.0);
                d(l) = s / (p + std::copysign(r, p));
                h = g - d(l);
                for (std::int32_t k = l1; k <= n; ++k) d(k) = d(k) - h;
                f = f + h;

                // Rational QL sweep from m back to l.  A zero g would be a
                // division by zero in the next pass; b stands in for it.
                g = d(m);
                if (g == 0.0) g = b;
                h = g;
                s = 0.0;
                for (std::int32_t i = m - 1; i >= l; --i) {
                    p = g * h;
                    r = p + e2(i);
                    e2(i + 1) = s * r;
                    s = e2(i) / r;
                    d(i + 1) = h + s * (h + d(i));
                    g = d(i) - e2(i) / g;
                    if (g == 0.0) g = b;
                    h = g * p / r;
                }
                e2(l) = s * g;
                d(l) = h;

                // Convergence, guarded against underflow: a zero h counts as
                // converged before c / h is formed, and so does a product
                // h*e2(l) (the squared element of the next iteration) that
                // underflows to 0.  Every test fails on NaN, which therefore
                // iterates on until the limit.
                if (h == 0.0) break;
                if (std::abs(e2(l)) <= std::abs(c / h)) break;
                e2(l) = h * e2(l);
                if (e2(l) == 0.0) break;
            }
        }

        // Insert the converged value, shift added back, into the sorted
        // d(1..l - 1).  The walk stops at the first earlier value that is not
        // greater, so equal values keep their order of settling; a NaN p
        // fails every test and ends up in d(1).
        const double p = d(l) + f;
        std::int32_t i = l;
        for (; i >= 2; --i) {
            if (p >= d(i - 1)) break;
            d(i) = d(i - 1);
        }
        d(i) = p;
    }
}

}  // namespace vandrolik
