// Implicit QL method with shifts for the eigenvalues and eigenvectors of a
// real symmetric tridiagonal matrix (see the symmetric QR and QL iterations
// in Golub and Van Loan, Matrix Computations).
//
// Reads d(1..n), e(2..n) and z(1..n, 1..n); writes d (eigenvalues, ascending
// on success), e (destroyed) and rows 1..n of z.  Rows n + 1..nm of z are
// never touched.  Costs one square root per iteration for the shift and one
// per pass of each sweep; every rotation goes into z at once, so nothing is
// stored beyond a few scalars.
//
// For a batch the eigenvalues l = 1..n are settled in step, each lane with
// its own splitting point m and number of iterations; a lane that has
// converged or failed waits, masked from every store.  The two ways of
// forming a rotation (by the larger of abs(e(i)) and abs(p)) become a
// per-lane choice of operands, so each lane divides and takes the root
// exactly as its own case does.  The final sort exchanges each lane's own
// columns.
#include "eigen/tql2.h"

#include "eigen/column_major.h"
#include "eigen/ql_lanes.h"
#include "eigen/ql_tolerance.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

// Columns i and i + 1 of z (adjacent in storage, zi and zi1) turned by the
// rotation (c, s) in the lanes of pass.
template <typename T, typename Pass>
inline void rotateColumns(T* __restrict zi, T* __restrict zi1, std::int32_t n, const T& c,
                          const T& s, const Pass& pass) {
    for (std::int32_t k = 0; k < n; ++k) {
        const T t = zi1[k];
        zi1[k] = select(pass, s * zi[k] + c * t, t);
        zi[k] = select(pass, c * zi[k] - s * t, zi[k]);
    }
}

}  // namespace

template <typename T>
void tql2(std::int32_t nm, std::int32_t n, T* dp, T* ep, T* zp, ErrorsOf<T>& ierr) {
    const OneBased<T> d(dp);
    const OneBased<T> e(ep);
    const ColumnMajor<T> z(zp, nm);
    using Mask = MaskOf<T>;
    using Index = IndexOf<T>;

    setErrors(ierr, 0);
    // An order of 1 is its own eigenvalue, with z and e left exactly as they
    // are.  An order below 1 has nothing to touch: e(n) below would lie
    // outside the caller's array.
    if (n <= 1) return;

    // From here on e(i) couples rows i and i + 1; the zero in e(n) ends the
    // search for a negligible element at n for finite data.
    for (std::int32_t i = 2; i <= n; ++i) e(i - 1) = e(i);
    e(n) = splat<T>(0.0);

    T f = splat<T>(0.0);         // accumulated shift
    T b = splat<T>(0.0);         // running tolerance, never decreasing
    Mask alive = allLanes<T>();  // lanes that have not failed
    for (std::int32_t l = 1; l <= n; ++l) {
        Index j = splatIndex<T>(0);
        T h = (abs(d(l)) + abs(e(l))) * eps;
        // Written so that a NaN h leaves b alone: b never becomes NaN.
        b = select(h > b, h, b);

        // First m >= l with abs(e(m)) <= b.  A NaN never qualifies, and a
        // NaN in e(n) (a sweep over non-finite data can leave one there)
        // would let the search run off the end; the bound m < n stops it at
        // n, so the sweep below runs over rows l..n, all inside the arrays.
        const Index m = splittingPoint<T>(l, n, [&](std::int32_t k) { return abs(e(k)) <= b; });

        Mask iterating = both(alive, m != l);
        while (any(iterating)) {
            countIteration<T>(l, j, iterating, alive, ierr);
            if (!any(alive)) return;  // d(1..l - 1) as settled so far
            if (!any(iterating)) break;

            // Shift: h is the eigenvalue of the 2 x 2 block in rows l and l1
            // that lies nearer to g.  For finite data abs(e(l)) > b >= 0, so
            // 2*e(l) is not zero.  r takes the sign bit of p, so a negative
            // zero p (as in 0 / -2) picks the root below g.
            const std::int32_t l1 = l + 1;
            T g = d(l);
            T p = (d(l1) - g) / (2.0 * e(l));
            T r = sqrt(p * p + 1.0);
            const T dl = e(l) / (p + copysign(r, p));
            d(l) = select(iterating, dl, d(l));
            h = g - dl;
            for (std::int32_t k = l1; k <= n; ++k) d(k) = select(iterating, d(k) - h, d(k));
            f = select(iterating, f + h, f);

            // QL sweep from m back to l, one plane rotation (cosine c, sine
            // s) per pass.  The larger of abs(e(i)) and abs(p) is the
            // divisor, so c*c + 1 cannot overflow; a NaN takes the second
            // way.  e(i + 1) uses the s of the previous pass (0 in the
            // first), which restores e(m) = 0 for finite data.
            const std::int32_t top = largest(m, iterating, l1);
            p = atOwnIndex(d, m, iterating, l1, top);
            T c = splat<T>(1.0);
            T s = splat<T>(0.0);
            for (std::int32_t i = top - 1; i >= l; --i) {
                // Lanes whose own m lies above i.
                const Mask pass = both(iterating, i < m);
                g = c * e(i);
                h = c * p;
                const Mask byE = abs(e(i)) > abs(p);
                // By e(i): c = p/e(i), e(i + 1) = s*e(i)*r, s = 1/r, c = c*s.
                // By p:    c = e(i)/p, e(i + 1) = s*p*r,    s = c/r, c = 1/r.
                const T larger = select(byE, e(i), p);
                const T ratio = select(byE, p, e(i)) / larger;
                r = sqrt(ratio * ratio + 1.0);
                e(i + 1) = select(pass, s * larger * r, e(i + 1));
                const T sNext = select(byE, splat<T>(1.0), ratio) / r;
                const T cNext = select(byE, ratio * sNext, 1.0 / r);
                const T pNext = cNext * d(i) - sNext * g;
                d(i + 1) = select(pass, h + sNext * (cNext * g + sNext * d(i)), d(i + 1));
                s = select(pass, sNext, s);
                c = select(pass, cNext, c);
                p = select(pass, pNext, p);

                // Nearly always every lane takes the rotation; the loop then
                // runs without the per-lane choice, which costs a blend per
                // element on AVX2.
                if (all(pass)) {
                    rotateColumns(&z(1, i), &z(1, i + 1), n, c, s, EveryLane{});
                } else {
                    rotateColumns(&z(1, i), &z(1, i + 1), n, c, s, pass);
                }
            }

            e(l) = select(iterating, s * p, e(l));
            d(l) = select(iterating, c * p, d(l));
            // Another iteration with the same m only while e(l) is still
            // above the tolerance; a NaN e(l) ends the iteration.
            iterating = both(iterating, abs(e(l)) > b);
        }
        d(l) = select(alive, d(l) + f, d(l));
    }

    // Selection sort, ascending; the first of equal smallest values is taken,
    // and equal values never cause an exchange.  Written so that a NaN d(j)
    // is taken as the smaller.
    for (std::int32_t i = 1; i <= n - 1; ++i) {
        Index k = splatIndex<T>(i);
        T p = d(i);
        for (std::int32_t j = i + 1; j <= n; ++j) {
            const Mask smaller = invert(d(j) >= p);
            k = select(smaller, splatIndex<T>(j), k);
            p = select(smaller, d(j), p);
        }
        forEachLane(both(alive, k != i), [&](int at) {
            const std::int32_t kk = lane(k, at);
            setLane(d(kk), at, lane(d(i), at));
            setLane(d(i), at, lane(p, at));
            for (std::int32_t row = 1; row <= n; ++row) {
                const double t = lane(z(row, i), at);
                setLane(z(row, i), at, lane(z(row, kk), at));
                setLane(z(row, kk), at, t);
            }
        });
    }
}

template void tql2<double>(std::int32_t, std::int32_t, double*, double*, double*, std::int32_t&);
template void tql2<Lanes>(std::int32_t, std::int32_t, Lanes*, Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
