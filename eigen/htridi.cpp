// Householder reduction of a complex Hermitian matrix to a real symmetric
// tridiagonal matrix.
//
// Reads the lower triangle of ar and ai, diagonal included (the diagonal of
// ai must be 0); the strict upper triangles are neither read nor written, and
// only rows and columns 1..n are touched.  Leaves:
//   d        the diagonal of the tridiagonal matrix;
//   e, e2    its subdiagonal (e(i) >= 0 couples rows i - 1 and i) and the
//            squares, e(1) = e2(1) = 0;
//   ar, ai   below the diagonal, row i: the Householder vector of pass i
//            times the row's scale; the diagonal of ar as supplied;
//   ai(i, i) the normaliser root of pass i (its square is half the squared
//            length of the stored vector; 0 for a pass without reflection);
//   tau      the unit phase factors, factor j in tau(1, j) + i*tau(2, j).
// With P(i) = I - w*w^H / ai(i, i)^2, w_k = conj(ar(i, k) + i*ai(i, k)) for
// k < i, and D = diag(factor j), the tridiagonal matrix is
// D * P(2)...P(n) * A * P(n)...P(2) * D^H.
// Costs about (16/3)n^3 flops; e and tau(2, .) are scratch during a pass.
#include "htridi.h"

#include <cmath>

#include "column_major.h"
#include "complex_modulus.h"

namespace vandrolik {

// The six arrays never overlap (the caller's contract): __restrict lets the
// compiler keep values in registers across the stores of the block update.
void htridi(std::int32_t nm, std::int32_t n, double* __restrict arp, double* __restrict aip,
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
                            ar(j, k) = ar(j, k) - f * e(k) - g * ar(i, k)
                                       + fi * tau(2, k) + gi * ai(i, k);
                            ai(j, k) = ai(j, k) - f * tau(2, k) - g * ai(i, k)
                                       - fi * e(k) - gi * ar(i, k);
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

}  // namespace vandrolik
