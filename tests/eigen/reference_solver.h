// A plain copy of the Hermitian eigen-solver as it stood before it was tuned
// for speed (the reduction, the rational and the implicit QL iterations, the
// back-transformation and the solver entry, with their helpers), kept as the
// reference that the tuned routines must match bit for bit.  Do not tune or
// otherwise change this copy: its whole value is that it stays as it was.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vandrolik::test::reference {

// ---- as in eigen/column_major.h ----
class ColumnMajor {
public:
    ColumnMajor(double* data, std::int32_t nm) : data_(data), nm_(nm) {}
    double& operator()(std::int32_t i, std::int32_t j) const {
        return data_[static_cast<std::ptrdiff_t>(j - 1) * nm_ + (i - 1)];
    }

private:
    double* __restrict data_;
    std::int32_t nm_;
};

class ConstColumnMajor {
public:
    ConstColumnMajor(const double* data, std::int32_t nm) : data_(data), nm_(nm) {}
    double operator()(std::int32_t i, std::int32_t j) const {
        return data_[static_cast<std::ptrdiff_t>(j - 1) * nm_ + (i - 1)];
    }

private:
    const double* __restrict data_;
    std::int32_t nm_;
};

class OneBased {
public:
    explicit OneBased(double* data) : data_(data) {}
    double& operator()(std::int32_t i) const { return data_[i - 1]; }

private:
    double* __restrict data_;
};

// ---- as in eigen/complex_modulus.h ----
inline double complexModulus(double x, double y) {
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    const double larger = ax > ay ? ax : ay;
    // 2^-450 leaves a wide margin: above it the larger square is at least
    // 2^-900, a normal number, and the smaller square is normal whenever it
    // is large enough to change the sum.
    if (larger < 0x1p-450) {
        const double sx = x * 0x1p600;
        const double sy = y * 0x1p600;
        return std::sqrt(sx * sx + sy * sy) * 0x1p-600;
    }
    return std::sqrt(x * x + y * y);
}

// ---- as in eigen/ql_tolerance.h ----
inline constexpr double eps = std::bit_cast<double>(0x3C7FFFFFFFFFFFFCull);

static_assert(eps == 0x1p-55 - 0x1p-106);

// ---- as in eigen/htridi.cpp ----
// The six arrays never overlap (the caller's contract): __restrict lets the
// compiler keep values in registers across the stores of the block update.
inline void htridi(std::int32_t nm, std::int32_t n, double* __restrict arp, double* __restrict aip,
                   double* __restrict dp, double* __restrict ep, double* __restrict e2p,
                   double* __restrict taup) {
    // An order below 1 has nothing to reduce, and tau(1, n) would lie
    // outside the caller's array.
    if (n < 1) return;

    const ColumnMajor ar(arp, nm);
    const ColumnMajor ai(aip, nm);
    const ColumnMajor tau(taup, 2);
    const OneBased d(dp);
    const OneBased e(ep);
    const OneBased e2(e2p);

    tau(1, n) = 1.0;
    tau(2, n) = 0.0;

    for (std::int32_t k = 1; k <= n; ++k) d(k) = ar(k, k);

    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t l = i - 1;
        double h = 0.0;
        double scale = 0.0;

        if (l < 1) {
            e(i) = 0.0;
            e2(i) = 0.0;
        } else {
            for (std::int32_t k = 1; k <= l; ++k)
                scale = scale + std::abs(ar(i, k)) + std::abs(ai(i, k));

            // An exact test: a row that is zero left of the diagonal needs no
            // reflection and is left as it is, with no division.  A NaN scale
            // is not 0 and goes on; its NaN reaches every result.
            if (scale == 0.0) {
                tau(1, l) = 1.0;
                tau(2, l) = 0.0;
                e(i) = 0.0;
                e2(i) = 0.0;
            } else {
                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = ar(i, k) / scale;
                    ai(i, k) = ai(i, k) / scale;
                    h = h + ar(i, k) * ar(i, k) + ai(i, k) * ai(i, k);
                }

                e2(i) = scale * scale * h;
                double g = std::sqrt(h);
                e(i) = scale * g;
                // Both parts are at most 1 after the scaling.
                double f = complexModulus(ar(i, l), ai(i, l));

                double si;
                bool transformBlock = true;
                if (f != 0.0) {
                    // Factor l = -(x * factor i) / abs(x), x the scaled
                    // element next to the diagonal: the phase that makes the
                    // subdiagonal element real and non-negative.
                    tau(1, l) = (ai(i, l) * tau(2, i) - ar(i, l) * tau(1, i)) / f;
                    si = (ar(i, l) * tau(2, i) + ai(i, l) * tau(1, i)) / f;
                    h = h + f * g;
                    g = 1.0 + g / f;
                    ar(i, l) = g * ar(i, l);
                    ai(i, l) = g * ai(i, l);
                    // A single-element row leaves no block to transform.
                    if (l == 1) transformBlock = false;
                } else {
                    // x = 0 has no phase of its own; the reflection takes the
                    // real direction, with no division by f.
                    tau(1, l) = -tau(1, i);
                    si = tau(2, i);
                    ar(i, l) = g;
                }

                if (transformBlock) {
                    // p = B*conj(u) / h in e (real parts) and tau(2, .)
                    // (imaginary parts), B the leading l x l block, whose
                    // upper part is the conjugate of its stored lower part.
                    // h is not 0 here: the absolute parts of the scaled row
                    // sum to 1, so one of them is at least 1/(2l) and h is at
                    // least 1/(4l^2).
                    f = 0.0;
                    for (std::int32_t j = 1; j <= l; ++j) {
                        g = 0.0;
                        double gi = 0.0;
                        for (std::int32_t k = 1; k <= j; ++k) {
                            g = g + ar(j, k) * ar(i, k) + ai(j, k) * ai(i, k);
                            gi = gi - ar(j, k) * ai(i, k) + ai(j, k) * ar(i, k);
                        }
                        for (std::int32_t k = j + 1; k <= l; ++k) {
                            g = g + ar(k, j) * ar(i, k) - ai(k, j) * ai(i, k);
                            gi = gi - ar(k, j) * ai(i, k) - ai(k, j) * ar(i, k);
                        }
                        e(j) = g / h;
                        tau(2, j) = gi / h;
                        f = f + e(j) * ar(i, j) - tau(2, j) * ai(i, j);
                    }

                    const double hh = f / (h + h);

                    // q = p - hh*u, then B = B - q*u^H - u*q^H on the lower
                    // triangle; columns k < j of q are already in e and tau.
                    for (std::int32_t j = 1; j <= l; ++j) {
                        f = ar(i, j);
                        g = e(j) - hh * f;
                        e(j) = g;
                        const double fi = -ai(i, j);
                        const double gi = tau(2, j) - hh * fi;
                        tau(2, j) = -gi;
                        for (std::int32_t k = 1; k <= j; ++k) {
                            ar(j, k) =
                                ar(j, k) - f * e(k) - g * ar(i, k) + fi * tau(2, k) + gi * ai(i, k);
                            ai(j, k) =
                                ai(j, k) - f * tau(2, k) - g * ai(i, k) - fi * e(k) - gi * ar(i, k);
                        }
                    }
                }

                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = scale * ar(i, k);
                    ai(i, k) = scale * ai(i, k);
                }
                tau(2, l) = -si;
            }
        }

        // The diagonal as transformed by the passes so far goes to d, the
        // supplied one (kept in d since the start) back to ar.
        const double hh = d(i);
        d(i) = ar(i, i);
        ar(i, i) = hh;
        ai(i, i) = scale * std::sqrt(h);
    }
}

// ---- as in eigen/tqlrat.cpp ----
// The arrays never overlap, and ierr is a separate integer: __restrict lets
// the compiler keep values in registers across the stores of a sweep.
inline void tqlrat(std::int32_t n, double* __restrict dp, double* __restrict e2p,
                   std::int32_t& ierr) {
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

// ---- as in eigen/tql2.cpp ----
inline void tql2(std::int32_t nm, std::int32_t n, double* dp, double* ep, double* zp,
                 std::int32_t& ierr) {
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

// ---- as in eigen/htribk.cpp ----
inline void htribk(std::int32_t nm, std::int32_t n, const double* arp, const double* aip,
                   const double* taup, std::int32_t m, double* zrp, double* zip) {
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

// ---- as in eigen/ch.cpp ----
inline void ch(std::int32_t nm, std::int32_t n, double* ar, double* ai, double* w,
               std::int32_t matz, double* zr, double* zi, double* worke, double* worke2,
               double* worktau, std::int32_t& ierr) {
    if (n > nm) {
        // 10*n, formed in unsigned arithmetic so that an order beyond
        // 214748364 wraps instead of overflowing.
        ierr = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * 10u);
        return;
    }
    // Nothing to compute and nothing to touch.
    if (n < 1) {
        ierr = 0;
        return;
    }

    htridi(nm, n, ar, ai, w, worke, worke2, worktau);

    if (matz == 0) {
        tqlrat(n, w, worke2, ierr);
        return;
    }

    // The rotations of the QL iteration are accumulated from the identity,
    // rows 1..n only.
    const ColumnMajor z(zr, nm);
    for (std::int32_t i = 1; i <= n; ++i) {
        for (std::int32_t k = 1; k <= n; ++k) z(k, i) = 0.0;
        z(i, i) = 1.0;
    }

    tql2(nm, n, w, worke, zr, ierr);
    if (ierr != 0) return;

    htribk(nm, n, ar, ai, worktau, n, zr, zi);
}

}  // namespace vandrolik::test::reference
