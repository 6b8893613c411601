// Rational QL method for the eigenvalues of a real symmetric tridiagonal
// matrix (an implicit-shift QL iteration that works on the squares of the
// subdiagonal elements; see the QL and QR iterations for symmetric
// tridiagonal matrices in Golub and Van Loan, Matrix Computations).
//
// Reads d(1..n) and e2(2..n), the squared subdiagonal (e2(i) couples rows
// i - 1 and i).  Writes d(1..n): the eigenvalues in ascending order on
// success; e2(1..n) is destroyed.  Nothing outside positions 1..n is touched.
// The sweeps work on the squares alone and take no square root; each
// iteration takes one for its shift and each eigenvalue one for its
// tolerance.  ierr = 0, or l when eigenvalue number l needs a 31st
// iteration; d(1..l - 1) then holds the values settled so far, ascending.
//
// For a batch, the eigenvalues l = 1..n are settled in step, but each lane
// finds its own splitting point m and iterates until its own value has
// converged: a lane that has converged (or failed) waits, its arrays masked
// from every store, while the others go on.  A sweep runs from the largest m
// of the iterating lanes; a lane joins it at its own m.
#include "eigen/tqlrat.h"

#include "eigen/column_major.h"
#include "eigen/ql_lanes.h"
#include "eigen/ql_tolerance.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The routine's argument list, in the order of its contract.
template <typename T>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void tqlrat(std::int32_t n, T* dp, T* e2p, ErrorsOf<T>& ierr) {
    const OneBased<T> d(dp);
    const OneBased<T> e2(e2p);
    using Mask = MaskOf<T>;
    using Index = IndexOf<T>;

    setErrors(ierr, 0);
    // An order of 1 is its own eigenvalue and e2 is not touched; an order
    // below 1 has nothing to touch.
    if (n <= 1) return;

    // From here on e2(i) couples rows i and i + 1; the zero in e2(n) ends the
    // search for a negligible element at n for finite data.
    for (std::int32_t i = 2; i <= n; ++i) e2(i - 1) = e2(i);
    e2(n) = splat<T>(0.0);

    T f = splat<T>(0.0);         // accumulated shift
    T b = splat<T>(0.0);         // running tolerance, the largest met so far
    T c = splat<T>(0.0);         // its square, set together with b at l = 1
    Mask alive = allLanes<T>();  // lanes that have not failed
    for (std::int32_t l = 1; l <= n; ++l) {
        Index j = splatIndex<T>(0);
        T h = eps * (abs(d(l)) + sqrt(e2(l)));
        // b starts at 0 and h >= 0, so b and c are set at l = 1.  A NaN h
        // fails the test and is taken, which makes c NaN for this l.
        const Mask larger = invert(b > h);
        b = select(larger, h, b);
        c = select(larger, b * b, c);

        // First m >= l with e2(m) <= c.  A NaN c, or a NaN left in e2 by a
        // sweep over non-finite data, lets no index qualify; the bound m < n
        // then stops the search at m = n, so the sweep below runs over rows
        // l..n, inside the arrays, and the iteration limit ends the work on l.
        const Index m = splittingPoint<T>(l, n, [&](std::int32_t k) { return e2(k) <= c; });

        // m = l: d(l) has converged.  Otherwise l < m <= n, so l1 <= n.
        Mask iterating = both(alive, m != l);
        while (any(iterating)) {
            countIteration<T>(l, j, iterating, alive, ierr);
            if (!any(alive)) return;  // d(1..l - 1) as settled so far
            if (!any(iterating)) break;

            // Shift by the eigenvalue of the 2 x 2 block in rows l and l1
            // that lies nearer to g.  r' takes the sign bit of p, so that
            // p + r' adds two numbers of one sign and never cancels; a
            // negative zero p counts as negative.  s + s is not 0 for finite
            // data: e2(l) > c >= 0 because m != l.
            const std::int32_t l1 = l + 1;
            T s = sqrt(e2(l));
            T g = d(l);
            T p = (d(l1) - g) / (s + s);
            T r = sqrt(p * p + 1.0);
            const T dl = s / (p + copysign(r, p));
            d(l) = select(iterating, dl, d(l));
            h = g - dl;
            for (std::int32_t k = l1; k <= n; ++k) d(k) = select(iterating, d(k) - h, d(k));
            f = select(iterating, f + h, f);

            // Rational QL sweep from m back to l.  A zero g would be a
            // division by zero in the next pass; b stands in for it.
            const std::int32_t top = largest(m, iterating, l1);
            g = atOwnIndex(d, m, iterating, l1, top);
            g = select(g == 0.0, b, g);
            h = g;
            s = splat<T>(0.0);
            for (std::int32_t i = top - 1; i >= l; --i) {
                // Lanes whose own m lies above i.
                const Mask pass = both(iterating, i < m);
                p = g * h;
                r = p + e2(i);
                e2(i + 1) = select(pass, s * r, e2(i + 1));
                const T sNext = e2(i) / r;
                d(i + 1) = select(pass, h + sNext * (h + d(i)), d(i + 1));
                T gNext = d(i) - e2(i) / g;
                gNext = select(gNext == 0.0, b, gNext);
                const T hNext = gNext * p / r;
                s = select(pass, sNext, s);
                g = select(pass, gNext, g);
                h = select(pass, hNext, h);
            }
            e2(l) = select(iterating, s * g, e2(l));
            d(l) = select(iterating, h, d(l));

            // Convergence, guarded against underflow: a zero h counts as
            // converged before c / h is formed, and so does a product
            // h*e2(l) (the squared element of the next iteration) that
            // underflows to 0.  Every test fails on NaN, which therefore
            // iterates on until the limit.
            const Mask converged = either(h == 0.0, abs(e2(l)) <= abs(c / h));
            iterating = butNot(iterating, converged);
            e2(l) = select(iterating, h * e2(l), e2(l));
            iterating = butNot(iterating, e2(l) == 0.0);
        }

        // Insert the converged value, shift added back, into the sorted
        // d(1..l - 1).  The walk stops at the first earlier value that is not
        // greater, so equal values keep their order of settling; a NaN p
        // fails every test and ends up in d(1).
        const T p = d(l) + f;
        Mask walking = alive;
        for (std::int32_t i = l; i >= 2 && any(walking); --i) {
            const Mask stop = both(walking, p >= d(i - 1));
            walking = butNot(walking, stop);
            d(i) = select(stop, p, select(walking, d(i - 1), d(i)));
        }
        d(1) = select(walking, p, d(1));
    }
}

template void tqlrat<double>(std::int32_t, double*, double*, std::int32_t&);
template void tqlrat<Lanes>(std::int32_t, Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
